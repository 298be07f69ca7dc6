// The receiving end of a capture device's own DirectShow graph: a renderer filter
// with one input pin that keeps each media sample as the device delivered it (no
// copy) in a short queue, stamped as FFmpeg's dshow input stamps it, until the
// capture thread takes it. It takes uncompressed RGB pictures or integer PCM sound.
#pragma once

#include "devices/dshow/dshow_api.h"

#include <cstdint>
#include <deque>

#include "engine/capture_input.h"

class CSampleSinkPin;

class CSampleSink final : public IBaseFilter {
public:
    // Created with one reference, for pictures or sound. It holds at most `queued`
    // samples: the device's allocator is asked for two buffers more (the one the
    // capture thread works on and the one being filled), and a sample that finds
    // the queue full is dropped, so the device never waits for a buffer.
    static CSampleSink* Create(DeviceKind kind, int queued);

    IPin* InputPin();
    // The connection's format; false while unconnected.
    bool ConnectionType(AM_MEDIA_TYPE* type);

    // The oldest sample waiting, for up to waitMs (the caller releases it), and its
    // time on the graph's reference clock (100 ns). false when none came. Capture
    // thread.
    bool Take(DWORD waitMs, IMediaSample** sample, int64_t* time);
    int64_t Dropped() const { return dropped_; }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
    STDMETHODIMP_(ULONG) AddRef() override;
    STDMETHODIMP_(ULONG) Release() override;
    // IPersist
    STDMETHODIMP GetClassID(CLSID* clsid) override;
    // IMediaFilter
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP GetState(DWORD timeout_ms, FILTER_STATE* state) override;
    STDMETHODIMP SetSyncSource(IReferenceClock* clock) override;
    STDMETHODIMP GetSyncSource(IReferenceClock** clock) override;
    // IBaseFilter
    STDMETHODIMP EnumPins(IEnumPins** pins) override;
    STDMETHODIMP FindPin(LPCWSTR id, IPin** pin) override;
    STDMETHODIMP QueryFilterInfo(FILTER_INFO* info) override;
    STDMETHODIMP JoinFilterGraph(IFilterGraph* graph, LPCWSTR name) override;
    STDMETHODIMP QueryVendorInfo(LPWSTR* info) override;

private:
    friend class CSampleSinkPin;
    CSampleSink(DeviceKind kind, int queued);
    ~CSampleSink();
    // The pin's Receive, on the device's streaming thread.
    HRESULT Receive(IMediaSample* sample);
    void ClearQueue();

    struct Queued {
        IMediaSample* sample;
        int64_t time;
    };

    LONG refs_ = 1;
    const DeviceKind kind_;
    const int queued_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE arrived_ = CONDITION_VARIABLE_INIT;
    FILTER_STATE state_ = State_Stopped;
    REFERENCE_TIME start_ = 0;  // Run's start time on the reference clock
    IReferenceClock* clock_ = nullptr;
    IFilterGraph* graph_ = nullptr;  // not held: the graph holds the filter
    std::deque<Queued> queue_;
    int64_t dropped_ = 0;
    CSampleSinkPin* pin_;
};
