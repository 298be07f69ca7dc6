// Both capture devices driven through their COM interfaces as Windows' filter
// graph manager drives a capture graph: joined to a graph with a clock, the
// output pin connected to a sink that offers no allocator (as FFmpeg's does),
// then Pause, Run, Pause, Run, Stop, and taken apart again. Each call answers
// with the documented code, samples flow only while running, and every reference
// handed out is given back.
#include <gtest/gtest.h>

#include <windows.h>

#include <atomic>
#include <ostream>

#include "devices/dll/device_ids.h"
#include "devices/dshow/media_type.h"

namespace {

constexpr REFERENCE_TIME kRunDelay = 2000000;  // Run(now + 200 ms), as the graph starts
constexpr DWORD kSampleWaitMs = 30000;         // a bound: the first sound may take a second under Wine

ULONG RefCount(IUnknown* object) {
    object->AddRef();
    return object->Release();
}

// An input pin that takes every sample, with no filter of its own.
class SinkPin final : public IPin, public IMemInputPin {
public:
    ~SinkPin() { ClearMediaType(type_); }
    LONG refs = 1;
    std::atomic<int> received{0};
    std::atomic<bool> timesInOrder{true};

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPin))
            *out = static_cast<IPin*>(this);
        else if (IsEqualIID(riid, IID_IMemInputPin))
            *out = static_cast<IMemInputPin*>(this);
        else {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs)); }
    STDMETHODIMP_(ULONG) Release() override { return ULONG(InterlockedDecrement(&refs)); }  // on the stack

    // IPin
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP ReceiveConnection(IPin* from, const AM_MEDIA_TYPE* type) override {
        if (!from || !type) return E_POINTER;
        if (from_) return VFW_E_ALREADY_CONNECTED;
        if (!CopyMediaType(type_, *type)) return E_OUTOFMEMORY;
        from_ = from;
        return S_OK;
    }
    STDMETHODIMP Disconnect() override {
        if (!from_) return S_FALSE;
        from_.Reset();
        allocator_.Reset();
        ClearMediaType(type_);
        return S_OK;
    }
    STDMETHODIMP ConnectedTo(IPin** pin) override {
        if (!pin) return E_POINTER;
        *pin = from_.Get();
        if (!*pin) return VFW_E_NOT_CONNECTED;
        (*pin)->AddRef();
        return S_OK;
    }
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override {
        if (!type) return E_POINTER;
        return CopyMediaType(*type, type_) ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override {
        if (!info) return E_POINTER;
        info->pFilter = nullptr;
        info->dir = PINDIR_INPUT;
        wcscpy(info->achName, L"In");
        return S_OK;
    }
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override {
        if (!direction) return E_POINTER;
        *direction = PINDIR_INPUT;
        return S_OK;
    }
    STDMETHODIMP QueryId(LPWSTR* id) override {
        if (!id) return E_POINTER;
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(3 * sizeof(wchar_t)));
        if (!*id) return E_OUTOFMEMORY;
        wcscpy(*id, L"In");
        return S_OK;
    }
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE*) override { return S_OK; }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes**) override { return E_NOTIMPL; }
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override { return S_OK; }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IMemInputPin
    STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    STDMETHODIMP NotifyAllocator(IMemAllocator* allocator, BOOL) override {
        if (!allocator) return E_POINTER;
        allocator_ = allocator;
        return S_OK;
    }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES*) override { return E_NOTIMPL; }
    STDMETHODIMP Receive(IMediaSample* sample) override {
        if (!sample) return E_POINTER;
        REFERENCE_TIME start = 0, stop = 0;
        if (FAILED(sample->GetTime(&start, &stop)) || start <= last_ || stop < start) timesInOrder = false;
        last_ = start;
        ++received;
        return S_OK;
    }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* done) override {
        for (*done = 0; *done < count; ++*done) Receive(samples[*done]);
        return S_OK;
    }
    STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

    bool HasAllocator() const { return allocator_ != nullptr; }

private:
    ComPtr<IPin> from_;
    ComPtr<IMemAllocator> allocator_;
    AM_MEDIA_TYPE type_{};
    REFERENCE_TIME last_ = 0;  // a time of 0 means "not set" to FFmpeg: never sent
};

// Counts samples while they come, bounded.
bool WaitForSamples(const SinkPin& sink, int atLeast) {
    const ULONGLONG end = GetTickCount64() + kSampleWaitMs;
    while (sink.received < atLeast && GetTickCount64() < end) Sleep(10);
    return sink.received >= atLeast;
}

void ExpectState(IBaseFilter* filter, FILTER_STATE expected, HRESULT code) {
    FILTER_STATE state = State_Stopped;
    EXPECT_EQ(filter->GetState(0, &state), code);
    EXPECT_EQ(state, expected);
}

REFERENCE_TIME Now(IReferenceClock* clock) {
    REFERENCE_TIME now = 0;
    clock->GetTime(&now);
    return now;
}

struct Device {
    const char* name;
    const CLSID* clsid;
};
void PrintTo(const Device& device, std::ostream* os) { *os << device.name; }

class GraphCalls : public ::testing::TestWithParam<Device> {
protected:
    void SetUp() override { ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_MULTITHREADED))); }
    void TearDown() override { CoUninitialize(); }
};

TEST_P(GraphCalls, PauseRunPauseRunStopAnswerAsDocumentedAndGiveEveryReferenceBack) {
    ComPtr<IBaseFilter> filter;
    ASSERT_EQ(CoCreateInstance(*GetParam().clsid, nullptr, CLSCTX_INPROC_SERVER, IID_IBaseFilter,
                               reinterpret_cast<void**>(filter.GetAddressOf())),
              S_OK);
    EXPECT_EQ(RefCount(filter.Get()), 1u);
    ExpectState(filter.Get(), State_Stopped, S_OK);
    EXPECT_EQ(filter->GetState(0, nullptr), E_POINTER);

    // Joined to a graph, with the graph's clock.
    EXPECT_EQ(filter->JoinFilterGraph(nullptr, L"capture"), S_OK);
    FILTER_INFO info = {};
    EXPECT_EQ(filter->QueryFilterInfo(&info), S_OK);
    EXPECT_STREQ(info.achName, L"capture");
    EXPECT_EQ(info.pGraph, nullptr);
    ComPtr<IReferenceClock> clock;
    ASSERT_EQ(CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                               reinterpret_cast<void**>(clock.GetAddressOf())),
              S_OK);
    EXPECT_EQ(filter->SetSyncSource(clock.Get()), S_OK);

    // One output pin, whose info holds a reference to the filter.
    ComPtr<IEnumPins> pins;
    ASSERT_EQ(filter->EnumPins(&pins), S_OK);
    ComPtr<IPin> out;
    ASSERT_EQ(pins->Next(1, out.GetAddressOf(), nullptr), S_OK);
    IPin* more = nullptr;
    EXPECT_EQ(pins->Next(1, &more, nullptr), S_FALSE) << "one pin";
    pins.Reset();
    PIN_INFO pin = {};
    ASSERT_EQ(out->QueryPinInfo(&pin), S_OK);
    EXPECT_EQ(pin.dir, PINDIR_OUTPUT);
    EXPECT_EQ(pin.pFilter, filter.Get());
    if (pin.pFilter) pin.pFilter->Release();
    IPin* none = nullptr;
    EXPECT_EQ(out->ConnectedTo(&none), VFW_E_NOT_CONNECTED);
    EXPECT_EQ(filter->FindPin(L"no such pin", &none), VFW_E_NOT_FOUND);

    SinkPin sink;
    ASSERT_EQ(out->Connect(&sink, nullptr), S_OK);
    EXPECT_TRUE(sink.HasAllocator()) << "the source brings its own allocator";
    EXPECT_EQ(out->Connect(&sink, nullptr), VFW_E_ALREADY_CONNECTED);

    EXPECT_EQ(filter->Pause(), S_OK);
    ExpectState(filter.Get(), State_Paused, VFW_S_CANT_CUE);  // a live source cannot cue
    EXPECT_EQ(out->Disconnect(), VFW_E_NOT_STOPPED);
    // The graph's start time: stream time 0 is 200 ms from now.
    REFERENCE_TIME start = Now(clock.Get()) + kRunDelay;
    EXPECT_EQ(filter->Run(start), S_OK);
    ExpectState(filter.Get(), State_Running, S_OK);
    EXPECT_TRUE(WaitForSamples(sink, 3)) << "samples while running";
    EXPECT_EQ(filter->Pause(), S_OK);
    const REFERENCE_TIME pausedAt = Now(clock.Get());
    ExpectState(filter.Get(), State_Paused, VFW_S_CANT_CUE);
    // Resumed, the stream time goes on from where it paused: the start moves by the pause.
    start += Now(clock.Get()) - pausedAt;
    EXPECT_EQ(filter->Run(start), S_OK);
    const int beforeRun = sink.received;
    EXPECT_TRUE(WaitForSamples(sink, beforeRun + 3)) << "samples again after a pause";
    EXPECT_EQ(filter->Stop(), S_OK);
    ExpectState(filter.Get(), State_Stopped, S_OK);
    const int atStop = sink.received;
    EXPECT_EQ(filter->Stop(), S_OK) << "a second stop is harmless";
    EXPECT_EQ(sink.received, atStop) << "nothing after the stop returned";
    EXPECT_TRUE(sink.timesInOrder.load()) << "every sample has a time after the last";

    // Taken apart as the graph does: both pins disconnected, the filter removed.
    EXPECT_EQ(out->Disconnect(), S_OK);
    EXPECT_EQ(out->Disconnect(), S_FALSE) << "not connected any more";
    EXPECT_EQ(sink.Disconnect(), S_OK);
    EXPECT_EQ(sink.refs, 1) << "the filter gave back its references to the sink";
    out.Reset();
    EXPECT_EQ(filter->SetSyncSource(nullptr), S_OK);
    EXPECT_EQ(filter->JoinFilterGraph(nullptr, nullptr), S_OK);
    EXPECT_EQ(RefCount(filter.Get()), 1u) << "every reference handed out came back";
}

INSTANTIATE_TEST_SUITE_P(BothDevices, GraphCalls,
                         ::testing::Values(Device{"screen", &kClsidScreenCapture},
                                           Device{"system_sound", &kClsidSystemSound}),
                         [](const ::testing::TestParamInfo<Device>& device) { return device.param.name; });

}  // namespace
