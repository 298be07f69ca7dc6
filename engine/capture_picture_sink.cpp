/*
 * Implements a one-pin DirectShow renderer: the pin forwards each delivered sample to the filter,
 * which stamps it, queues it under one SRW lock and wakes the capture thread waiting in Take. The
 * pin keeps a lock of its own for the connection and its media type, and counts its references on
 * the filter, so the two live and die together. Filter state gates delivery: Run records the start
 * added to sample times, and Stop refuses further samples and hands queued ones back. A sample the
 * queue cannot hold, or one without a usable time, is let go at once, so the device keeps
 * streaming.
 */
#include "engine/capture_picture_sink.h"

#include <cstring>
#include <cwchar>
#include <new>

#include "devices/dshow/enumerators.h"
#include "devices/dshow/media_type.h"

namespace {

// The pin's one name, used as both its display name and its id; FindPin matches this exact text.
const wchar_t kPinName[] = L"Picture";
// A sample time above this is a device's negative start seen unsigned (as FFmpeg's
// dshow input treats it): such pictures are left out.
constexpr int64_t kUnsignedNegative = 400000000000000000LL;

// Holds an SRW lock exclusively for one scope; copying is deleted so the lock is released exactly
// once.
class ScopedSrw {
public:
    explicit ScopedSrw(SRWLOCK& lock) : lock_(lock) { AcquireSRWLockExclusive(&lock_); }
    ~ScopedSrw() { ReleaseSRWLockExclusive(&lock_); }
    ScopedSrw(const ScopedSrw&) = delete;
    ScopedSrw& operator=(const ScopedSrw&) = delete;

private:
    SRWLOCK& lock_;
};

// Uncompressed bottom-up or top-down RGB of 24 or 32 bits.
bool AcceptedType(const AM_MEDIA_TYPE& type) {
    // A null result from VideoInfoOf rejects the type before any header field is read.
    const VIDEOINFOHEADER* info = VideoInfoOf(type);
    if (!info || !IsEqualGUID(type.majortype, MEDIATYPE_Video)) return false;
    const BITMAPINFOHEADER& bmi = info->bmiHeader;
    // biHeight may be negative (top-down) or positive (bottom-up) but not zero; the width must be
    // positive.
    return bmi.biCompression == BI_RGB && (bmi.biBitCount == 32 || bmi.biBitCount == 24) && bmi.biWidth > 0 &&
           bmi.biHeight != 0;
}

}  // namespace

// The sink's one input pin; its references are the filter's.
class CPictureSinkPin final : public IPin, public IMemInputPin {
public:
    explicit CPictureSinkPin(CPictureSink& filter) : filter_(filter) {}
    ~CPictureSinkPin() { Disconnect(); }
    CPictureSinkPin(const CPictureSinkPin&) = delete;
    CPictureSinkPin& operator=(const CPictureSinkPin&) = delete;

    // false while unconnected or when CopyMediaType fails.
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
        // The reference taken is the filter's, through the forwarding AddRef below.
        AddRef();
        return S_OK;
    }
    // Pin references go to the filter's count, so a held pin keeps the whole sink alive and the
    // pin is deleted only with it.
    STDMETHODIMP_(ULONG) AddRef() override { return filter_.AddRef(); }
    STDMETHODIMP_(ULONG) Release() override { return filter_.Release(); }

    // IPin: an input pin is connected to, it does not connect.
    STDMETHODIMP Connect(IPin*, const AM_MEDIA_TYPE*) override { return E_UNEXPECTED; }
    STDMETHODIMP ReceiveConnection(IPin* connector, const AM_MEDIA_TYPE* type) override {
        if (!connector || !type) return E_POINTER;
        ScopedSrw hold(lock_);
        // One upstream pin at a time; a second connection must wait for Disconnect.
        if (connected_) return VFW_E_ALREADY_CONNECTED;
        if (!AcceptedType(*type)) return VFW_E_TYPE_NOT_ACCEPTED;
        // The type is stored before connected_ is set, so a failed copy leaves the pin
        // unconnected.
        if (!CopyMediaType(type_, *type)) return E_OUTOFMEMORY;
        connected_ = connector;
        // The upstream pin is held until Disconnect, which the destructor also runs.
        connected_->AddRef();
        return S_OK;
    }
    STDMETHODIMP Disconnect() override {
        ScopedSrw hold(lock_);
        if (!connected_) return S_FALSE;
        connected_->Release();
        connected_ = nullptr;
        // The stored type goes with the connection, so ConnectionType reports false afterwards.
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
        // The caller owns the filter reference added to pFilter.
        info->pFilter = &filter_;
        filter_.AddRef();
        info->dir = PINDIR_INPUT;
        // The name is shorter than MAX_PIN_NAME, so the copy keeps its terminator.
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
        // The same test ReceiveConnection applies, without connecting.
        return type && AcceptedType(*type) ? S_OK : S_FALSE;
    }
    STDMETHODIMP EnumMediaTypes(IEnumMediaTypes** types) override {
        if (!types) return E_POINTER;
        *types = CreateMediaTypeEnum({});
        return *types ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP QueryInternalConnections(IPin**, ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP EndOfStream() override { return S_OK; }
    STDMETHODIMP BeginFlush() override {
        // Flushing drops the queued pictures and returns their buffers to the device.
        filter_.ClearQueue();
        return S_OK;
    }
    STDMETHODIMP EndFlush() override { return S_OK; }
    STDMETHODIMP NewSegment(REFERENCE_TIME, REFERENCE_TIME, double) override { return S_OK; }

    // IMemInputPin: the device brings its own allocator.
    STDMETHODIMP GetAllocator(IMemAllocator**) override { return VFW_E_NO_ALLOCATOR; }
    // Any allocator upstream picks is accepted as it is.
    STDMETHODIMP NotifyAllocator(IMemAllocator*, BOOL) override { return S_OK; }
    STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* props) override {
        if (!props) return E_POINTER;
        // The queue, the picture the capture thread works on and the one being grabbed.
        *props = ALLOCATOR_PROPERTIES{filter_.queued_ + 2, 0, 1, 0};
        return S_OK;
    }
    STDMETHODIMP Receive(IMediaSample* sample) override { return sample ? filter_.Receive(sample) : E_POINTER; }
    STDMETHODIMP ReceiveMultiple(IMediaSample** samples, long count, long* done) override {
        if (!samples || !done) return E_POINTER;
        HRESULT hr = S_OK;
        // Stops at the first result other than S_OK; a picture dropped on a full queue still
        // returns S_OK and does not stop it.
        for (*done = 0; *done < count && hr == S_OK; ++*done) hr = Receive(samples[*done]);
        return hr;
    }
    // Receive never waits: a full queue drops the picture instead of blocking the streaming
    // thread.
    STDMETHODIMP ReceiveCanBlock() override { return S_FALSE; }

private:
    CPictureSink& filter_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    IPin* connected_ = nullptr;
    AM_MEDIA_TYPE type_{};
};

CPictureSink* CPictureSink::Create(int queued) {
    auto* sink = new (std::nothrow) CPictureSink(queued);
    // A failed pin allocation is undone through Release: the single reference drops to zero and
    // deletes the sink.
    if (sink && !sink->pin_) {
        sink->Release();
        return nullptr;
    }
    return sink;
}

CPictureSink::CPictureSink(int queued)
    : queued_(queued < 1 ? 1 : queued), pin_(new (std::nothrow) CPictureSinkPin(*this)) {}

CPictureSink::~CPictureSink() {
    // Queued samples are released before the pin goes; deleting the pin disconnects it, which
    // releases the upstream pin.
    ClearQueue();
    delete pin_;
    if (clock_) clock_->Release();
}

IPin* CPictureSink::InputPin() { return pin_; }

bool CPictureSink::ConnectionType(AM_MEDIA_TYPE* type) { return pin_->ConnectionType(type); }

HRESULT CPictureSink::Receive(IMediaSample* sample) {
    REFERENCE_TIME start = 0, stop = 0, now = 0;
    // A start of 0 or a failed GetTime counts as untimed.
    const bool timed = SUCCEEDED(sample->GetTime(&start, &stop)) && start != 0;
    // Checked before the lock: such a picture is ignored rather than counted as dropped, and S_OK
    // keeps the device streaming.
    if (timed && start > kUnsignedNegative) return S_OK;
    ScopedSrw hold(lock_);
    // Only Stopped refuses; a paused sink still queues.
    if (state_ == State_Stopped) return VFW_E_WRONG_STATE;
    if (int(pictures_.size()) >= queued_) {
        ++dropped_;  // the capture thread is behind: this picture is lost, as FFmpeg's queue loses it
        return S_OK;
    }
    // An untimed picture is stamped with the reference clock's arrival time; with no clock, or a
    // failing one, it is let go uncounted.
    if (!timed && (!clock_ || FAILED(clock_->GetTime(&now)))) return S_OK;
    sample->AddRef();
    // Stream time plus Run's start gives reference-clock time: a start of 2,000,000 after
    // Run(50,000,000) is stamped 52,000,000. The reference added above passes to Take's caller.
    pictures_.push_back({sample, timed ? start + start_ : now});
    WakeConditionVariable(&arrived_);
    return S_OK;
}

bool CPictureSink::Take(DWORD waitMs, IMediaSample** sample, int64_t* time) {
    ScopedSrw hold(lock_);
    // Waits at most once; if the wait ends by timeout, or by a wake that still finds the queue
    // empty, Take returns false.
    if (pictures_.empty()) SleepConditionVariableSRW(&arrived_, &lock_, waitMs, 0);
    if (pictures_.empty()) return false;
    *sample = pictures_.front().sample;
    *time = pictures_.front().time;
    pictures_.pop_front();
    return true;
}

void CPictureSink::ClearQueue() {
    // Samples are moved out under the lock and released after it, so the lock is not held while
    // buffers go back to the device's allocator.
    std::deque<Picture> gone;
    {
        ScopedSrw hold(lock_);
        gone.swap(pictures_);
    }
    for (const Picture& picture : gone) picture.sample->Release();
}

// ---- IUnknown ----

STDMETHODIMP CPictureSink::QueryInterface(REFIID riid, void** out) {
    if (!out) return E_POINTER;
    // Only the filter's interfaces are served; the pin is reached through EnumPins or FindPin.
    if (IsEqualIID(riid, IID_IUnknown) || IsEqualIID(riid, IID_IPersist) || IsEqualIID(riid, IID_IMediaFilter) ||
        IsEqualIID(riid, IID_IBaseFilter)) {
        *out = static_cast<IBaseFilter*>(this);
        AddRef();
        return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
}

STDMETHODIMP_(ULONG) CPictureSink::AddRef() { return ULONG(InterlockedIncrement(&refs_)); }

STDMETHODIMP_(ULONG) CPictureSink::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    // The last Release deletes the sink and, with it, the pin.
    if (left == 0) delete this;
    return ULONG(left);
}

STDMETHODIMP CPictureSink::GetClassID(CLSID* clsid) {
    if (!clsid) return E_POINTER;
    *clsid = CLSID_NULL;
    return S_OK;
}

// ---- IMediaFilter ----

STDMETHODIMP CPictureSink::Stop() {
    {
        ScopedSrw hold(lock_);
        // The state changes first, so a delivery racing with Stop is refused rather than queued
        // after the clear.
        state_ = State_Stopped;
    }
    ClearQueue();  // the device's buffers go back before it is stopped
    return S_OK;
}

STDMETHODIMP CPictureSink::Pause() {
    ScopedSrw hold(lock_);
    state_ = State_Paused;
    return S_OK;
}

STDMETHODIMP CPictureSink::Run(REFERENCE_TIME start) {
    ScopedSrw hold(lock_);
    state_ = State_Running;
    // Kept for Receive, which adds it to each timed sample's start.
    start_ = start;
    return S_OK;
}

// Never waits: state changes take effect at once, so the timeout is ignored.
STDMETHODIMP CPictureSink::GetState(DWORD, FILTER_STATE* state) {
    if (!state) return E_POINTER;
    ScopedSrw hold(lock_);
    *state = state_;
    return S_OK;
}

STDMETHODIMP CPictureSink::SetSyncSource(IReferenceClock* clock) {
    ScopedSrw hold(lock_);
    // AddRef comes before Release, so passing the clock already held keeps it alive; null leaves
    // no clock, and untimed pictures are then let go.
    if (clock) clock->AddRef();
    if (clock_) clock_->Release();
    clock_ = clock;
    return S_OK;
}

STDMETHODIMP CPictureSink::GetSyncSource(IReferenceClock** clock) {
    if (!clock) return E_POINTER;
    // The caller owns the added reference; *clock is null, still with S_OK, when none is set.
    ScopedSrw hold(lock_);
    *clock = clock_;
    if (clock_) clock_->AddRef();
    return S_OK;
}

// ---- IBaseFilter ----

STDMETHODIMP CPictureSink::EnumPins(IEnumPins** pins) {
    if (!pins) return E_POINTER;
    *pins = CreatePinEnum({pin_});
    return *pins ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CPictureSink::FindPin(LPCWSTR id, IPin** pin) {
    if (!id || !pin) return E_POINTER;
    *pin = nullptr;
    // Matches only the id QueryId hands out.
    if (wcscmp(id, kPinName) != 0) return VFW_E_NOT_FOUND;
    *pin = pin_;
    // The reference taken goes to the filter.
    pin_->AddRef();
    return S_OK;
}

STDMETHODIMP CPictureSink::QueryFilterInfo(FILTER_INFO* info) {
    if (!info) return E_POINTER;
    wcsncpy(info->achName, L"Picture sink", MAX_FILTER_NAME);
    ScopedSrw hold(lock_);
    // The sink does not hold the graph, but the caller gets a reference of its own.
    info->pGraph = graph_;
    if (graph_) graph_->AddRef();
    return S_OK;
}

STDMETHODIMP CPictureSink::JoinFilterGraph(IFilterGraph* graph, LPCWSTR) {
    ScopedSrw hold(lock_);
    // Stored without AddRef; a graph removing the filter passes null and clears it.
    graph_ = graph;
    return S_OK;
}

STDMETHODIMP CPictureSink::QueryVendorInfo(LPWSTR*) { return E_NOTIMPL; }
