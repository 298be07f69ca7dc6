// The receiving end of the screen's DirectShow graph: a renderer filter with one
// input pin that keeps each picture's media sample as the device delivered it (no
// copy) in a short queue, stamped as FFmpeg's dshow input stamps it, until the
// capture thread takes it.
#pragma once

#include "devices/dshow/dshow_api.h"

#include <cstdint>
#include <deque>

class CPictureSinkPin;

class CPictureSink final : public IBaseFilter {
public:
    // Created with one reference. It holds at most `queued` pictures: the device's
    // allocator is asked for two buffers more (the capture thread's picture and the
    // one being grabbed), and a picture that finds the queue full is dropped, so the
    // device never waits for a buffer.
    static CPictureSink* Create(int queued);

    IPin* InputPin();
    // The connection's picture format; false while unconnected.
    bool ConnectionType(AM_MEDIA_TYPE* type);

    // The oldest picture waiting, for up to waitMs: its sample (the caller releases
    // it) and its time on the graph's reference clock (100 ns). false when none came.
    // Capture thread.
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
    friend class CPictureSinkPin;
    explicit CPictureSink(int queued);
    ~CPictureSink();
    // The pin's Receive, on the device's streaming thread.
    HRESULT Receive(IMediaSample* sample);
    void ClearQueue();

    struct Picture {
        IMediaSample* sample;
        int64_t time;
    };

    LONG refs_ = 1;
    const int queued_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE arrived_ = CONDITION_VARIABLE_INIT;
    FILTER_STATE state_ = State_Stopped;
    REFERENCE_TIME start_ = 0;  // Run's start time on the reference clock
    IReferenceClock* clock_ = nullptr;
    IFilterGraph* graph_ = nullptr;  // not held: the graph holds the filter
    std::deque<Picture> pictures_;
    int64_t dropped_ = 0;
    CPictureSinkPin* pin_;
};
