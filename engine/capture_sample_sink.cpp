/*
 * Provides a one-pin DirectShow renderer for either pictures or sound, chosen by the DeviceKind
 * given to Create, that queues each delivered sample without copying until the capture thread
 * calls Take. The pin's Receive forwards to the filter, which stamps the sample, appends it under
 * the filter's SRW lock and signals arrived_; the pin's connection state sits under a second lock
 * of its own. Run, Pause and Stop only set the state Receive checks, and Stop also hands queued
 * samples back. A full queue or a sample without a usable time costs that sample, never a wait on
 * the device's thread.
 */
#include "engine/capture_sample_sink.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "common/scoped_srw.h"
#include "devices/dshow/enumerators.h"
#include "devices/dshow/media_type.h"

namespace {

// Serves as both display name and id; FindPin compares against it exactly.
const wchar_t kPinName[] = L"In";
// A sample time above this is a device's negative start seen unsigned (as FFmpeg's
// dshow input treats it): such pictures are left out.
constexpr int64_t kUnsignedNegative = 400000000000000000LL;

// Pictures: uncompressed bottom-up or top-down RGB of 24 or 32 bits. Sound: integer
// PCM of 8, 16 or 32 bits, as FFmpeg's input takes it.
bool AcceptedType(DeviceKind kind, const AM_MEDIA_TYPE& type) {
    // kind_ is fixed at construction, so a sound sink never takes a picture format, and the
    // reverse.
    if (kind == DeviceKind::kAudio) {
        const WAVEFORMATEX* wave = WaveFormatOf(type);
        // Integer PCM only, with at least one channel and a positive rate; a null WaveFormatOf
        // result rejects the type first.
        return wave && IsEqualGUID(type.majortype, MEDIATYPE_Audio) && wave->wFormatTag == WAVE_FORMAT_PCM &&
               (wave->wBitsPerSample == 8 || wave->wBitsPerSample == 16 || wave->wBitsPerSample == 32) &&
               wave->nChannels > 0 && wave->nSamplesPerSec > 0;
    }
    const VIDEOINFOHEADER* info = VideoInfoOf(type);
    if (!info || !IsEqualGUID(type.majortype, MEDIATYPE_Video)) return false;
    const BITMAPINFOHEADER& bmi = info->bmiHeader;
    // biHeight of either sign passes (bottom-up when positive, top-down when negative); zero is
    // rejected.
    return bmi.biCompression == BI_RGB && (bmi.biBitCount == 32 || bmi.biBitCount == 24) && bmi.biWidth > 0 &&
           bmi.biHeight != 0;
}

}  // namespace

// The sink's one input pin; its references are the filter's.
class CSampleSinkPin final : public IPin, public IMemInputPin {
public:
    explicit CSampleSinkPin(CSampleSink& filter) : filter_(filter) {}
    ~CSampleSinkPin() { Disconnect(); }
    CSampleSinkPin(const CSampleSinkPin&) = delete;
    CSampleSinkPin& operator=(const CSampleSinkPin&) = delete;

    // Fills *type from the stored format; false while unconnected or if CopyMediaType fails.
    bool ConnectionType(AM_MEDIA_TYPE* type) {
        ScopedSrw hold(lock_);
        return connected_ && CopyMediaType(*type, type_);
    }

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
    // Counting on the filter ties the pin's life to the sink's: it is deleted only in the sink's
    // destructor.
    STDMETHODIMP_(ULONG) AddRef() override { return filter_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter_.Release(); }

    // IPin: an input pin is connected to, it does not connect.
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override {
        if (!connector || !type) return E_POINTER;
        ScopedSrw hold(lock_);
        // A second upstream pin is refused until Disconnect.
        if (connected_) return VFW_E_ALREADY_CONNECTED;
        // The filter's kind decides which formats pass.
        if (!AcceptedType(filter_.kind_, *type)) return VFW_E_TYPE_NOT_ACCEPTED;
        // Copied before connected_ is set, so a failed copy leaves no half-made connection.
        if (!CopyMediaType(type_, *type)) return E_OUTOFMEMORY;
        connected_ = connector;
        connected_->AddRef();
        return S_OK;
    }
    STDMETHODIMP Disconnect() override {
        ScopedSrw hold(lock_);
        if (!connected_) return S_FALSE;
        // Drops the reference ReceiveConnection took; the destructor runs this too.
        connected_->Release();
        connected_ = nullptr;
        ClearMediaType(type_);
        return S_OK;
    }
    STDMETHODIMP ConnectedTo(IPin** pin) override {
        if (!pin) return E_POINTER;
        ScopedSrw hold(lock_);
        *pin = connected_;
        if (!connected_) return VFW_E_NOT_CONNECTED;
        connected_->AddRef();
        return S_OK;
    }
    STDMETHODIMP ConnectionMediaType(AM_MEDIA_TYPE* type) override {
        if (!type) return E_POINTER;
        ScopedSrw hold(lock_);
        if (!connected_) return VFW_E_NOT_CONNECTED;
        return CopyMediaType(*type, type_) ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryPinInfo(PIN_INFO* info) override {
        if (!info) return E_POINTER;
        info->pFilter = &filter_;
        // pFilter carries a reference the caller must release.
        filter_.AddRef();
        info->dir = PINDIR_INPUT;
        wcsncpy(info->achName, kPinName, MAX_PIN_NAME);
        return S_OK;
    }
    STDMETHODIMP QueryDirection(PIN_DIRECTION* direction) override {
        if (!direction) return E_POINTER;
        *direction = PINDIR_INPUT;
        return S_OK;
    }
    STDMETHODIMP QueryId(LPWSTR* id) override {
        if (!id) return E_POINTER;
        *id = static_cast<LPWSTR>(CoTaskMemAlloc(sizeof kPinName));
        if (!*id) return E_OUTOFMEMORY;
        memcpy(*id, kPinName, sizeof kPinName);
        return S_OK;
    }
    STDMETHODIMP QueryAccept(const AM_MEDIA_TYPE* type) override {
        // Uses the same kind-dependent test as a connection.
        return type && AcceptedType(filter_.kind_, *type) ? S_OK : S_FALSE;
    }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override {
        if (!types) return E_POINTER;
        *types = CreateMediaTypeEnum({});
        return *types ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override {
        // A flush gives every queued sample back at once.
        filter_.ClearQueue();
        return S_OK;
    }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IMemInputPin: the device brings its own allocator.
    STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    STDMETHODIMP NotifyAllocator(IMemAllocator*, BOOL) override { return S_OK; }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override {
        if (!props) return E_POINTER;
        // The queue, the sample the capture thread works on and the one being filled.
        *props = ALLOCATOR_PROPERTIES{filter_.queued_ + 2, 0, 1, 0};
        return S_OK;
    }
    STDMETHODIMP Receive(IMediaSample* sample) override { return sample ? filter_.Receive(sample) : E_POINTER; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* done) override {
        if (!samples || !done) return E_POINTER;
        HRESULT hr = S_OK;
        // Stops on the first result that is not S_OK; a sample dropped on a full queue still
        // returns S_OK.
        for (*done = 0; *done < count && hr == S_OK; ++*done) hr = Receive(samples[*done]);
        return hr;
    }
    // A full queue drops rather than blocks, so Receive never holds up the device's thread.
    STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

private:
    CSampleSink& filter_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    IPin* connected_ = nullptr;
    AM_MEDIA_TYPE type_{};
};

CSampleSink* CSampleSink::Create(DeviceKind kind, int queued) {
    auto* sink = new (std::nothrow) CSampleSink(kind, queued);
    // Without a pin the sink cannot connect: Release takes the only reference to zero and frees
    // it.
    if (sink && !sink->pin_) {
        sink->Release();
        return nullptr;
    }
    return sink;
}

CSampleSink::CSampleSink(DeviceKind kind, int queued)
    : kind_(kind), queued_(queued < 1 ? 1 : queued), pin_(new (std::nothrow) CSampleSinkPin(*this)) {}

CSampleSink::~CSampleSink() {
    // Queued samples are released first; deleting the pin then disconnects it from upstream.
    ClearQueue();
    delete pin_;
    if (clock_) clock_->Release();
}

IPin* CSampleSink::InputPin() { return pin_; }

bool CSampleSink::ConnectionType(AM_MEDIA_TYPE* type) { return pin_->ConnectionType(type); }

HRESULT CSampleSink::Receive(IMediaSample* sample) {
    REFERENCE_TIME start = 0, stop = 0, now = 0;
    // A time of 0 or a failed GetTime leaves the sample untimed.
    const bool timed = SUCCEEDED(sample->GetTime(&start, &stop)) && start != 0;
    // Such samples are let go before the lock is taken and are not counted in dropped_.
    if (timed && start > kUnsignedNegative) return S_OK;
    ScopedSrw hold(lock_);
    // Only Stopped refuses; a paused sink still queues.
    if (state_ == State_Stopped) return VFW_E_WRONG_STATE;
    // Counted in dropped_, which Dropped reports.
    if (int(queue_.size()) >= queued_) {
        ++dropped_;  // the capture thread is behind: this sample is lost, as FFmpeg's queue loses it
        return S_OK;
    }
    // An untimed sample takes the reference clock's arrival time; without a working clock it is
    // let go and not counted.
    if (!timed && (!clock_ || FAILED(clock_->GetTime(&now)))) return S_OK;
    sample->AddRef();
    // Stream time plus the Run start gives reference-clock time: a start of 10,000,000 after
    // Run(30,000,000) is stamped 40,000,000. The reference added above travels with the entry to
    // Take's caller.
    queue_.push_back({sample, timed ? start + start_ : now});
    WakeConditionVariable(&arrived_);
    return S_OK;
}

bool CSampleSink::Take(DWORD waitMs, IMediaSample** sample, int64_t* time) {
    ScopedSrw hold(lock_);
    // One bounded wait; if it ends with nothing queued, by timeout or by a wake without a sample,
    // Take returns false.
    if (queue_.empty()) SleepConditionVariableSRW(&arrived_, &lock_, waitMs, 0);
    if (queue_.empty()) return false;
    *sample = queue_.front().sample;
    *time = queue_.front().time;
    queue_.pop_front();
    return true;
}

void CSampleSink::ClearQueue() {
    // Swapped out under the lock and released outside it, so the lock stays free while buffers
    // return to the device.
    std::deque<Queued> gone;
    {
        ScopedSrw hold(lock_);
        gone.swap(queue_);
    }
    for (const Queued& queued : gone) queued.sample->Release();
}

// ---- IUnknown ----

STDMETHODIMP CSampleSink::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    // The pin is not offered here; callers reach it through EnumPins or FindPin.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IMediaFilter) ||
        IsEqualIID(riid, IID_IBaseFilter)) {
        *out = static_cast<IBaseFilter*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CSampleSink::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) CSampleSink::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    // The final Release frees the sink together with its pin.
    if (left == 0) delete this;
    return ULONG(left);
}

STDMETHODIMP CSampleSink::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_NULL;
    return S_OK;
}

// ---- IMediaFilter ----

STDMETHODIMP CSampleSink::Stop() {
    {
        ScopedSrw hold(lock_);
        // Set before the clear, so from then on Receive refuses samples instead of refilling the
        // queue.
        state_ = State_Stopped;
    }
    ClearQueue();  // the device's buffers go back before it is stopped
    return S_OK;
}

STDMETHODIMP CSampleSink::Pause() {
    ScopedSrw hold(lock_);
    state_ = State_Paused;
    return S_OK;
}

STDMETHODIMP CSampleSink::Run(REFERENCE_TIME start) {
    ScopedSrw hold(lock_);
    state_ = State_Running;
    // Receive adds this to the start of each timed sample.
    start_ = start;
    return S_OK;
}

// The timeout is unused: the state read is already final.
STDMETHODIMP CSampleSink::GetState(DWORD, FILTER_STATE* state) {
    if (!state) return E_POINTER;
    ScopedSrw hold(lock_);
    *state = state_;
    return S_OK;
}

STDMETHODIMP CSampleSink::SetSyncSource(IReferenceClock* clock) {
    ScopedSrw hold(lock_);
    // Taking the new reference first keeps a clock passed twice alive; null removes the clock,
    // after which untimed samples are let go.
    if (clock) clock->AddRef();
    if (clock_) clock_->Release();
    clock_ = clock;
    return S_OK;
}

STDMETHODIMP CSampleSink::GetSyncSource(IReferenceClock** clock) {
    if (!clock) return E_POINTER;
    // S_OK with null when no clock is set; otherwise the caller owns a reference.
    ScopedSrw hold(lock_);
    *clock = clock_;
    if (clock_) clock_->AddRef();
    return S_OK;
}

// ---- IBaseFilter ----

STDMETHODIMP CSampleSink::EnumPins(IEnumPins** pins) {
    if (!pins) return E_POINTER;
    *pins = CreatePinEnum({pin_});
    return *pins ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CSampleSink::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin) return E_POINTER;
    *pin = nullptr;
    // Only the id QueryId returns is found.
    if (wcscmp(id, kPinName) != 0) return VFW_E_NOT_FOUND;
    *pin = pin_;
    pin_->AddRef();
    return S_OK;
}

STDMETHODIMP CSampleSink::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    wcsncpy(info->achName, L"Sample sink", MAX_FILTER_NAME);
    ScopedSrw hold(lock_);
    // The sink does not hold the graph, yet the caller receives a reference of its own.
    info->pGraph = graph_;
    if (graph_) graph_->AddRef();
    return S_OK;
}

STDMETHODIMP CSampleSink::JoinFilterGraph(IFilterGraph* graph, LPCWSTR) {
    ScopedSrw hold(lock_);
    // Not AddRef'd; a graph removing the filter passes null and clears it.
    graph_ = graph;
    return S_OK;
}

STDMETHODIMP CSampleSink::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }
