/*
 * Implements an IMemAllocator whose buffers come from the source's SampleMemory. Each buffer is
 * wrapped in a CSourceSample that carries the sample's times, flags, length and media type.
 * GetBuffer hands out a free sample with one reference; it makes a new buffer only when none is
 * free and fewer than cBuffers exist, and waits on a condition variable when all are out. A
 * sample's last Release calls the allocator's Return, which puts it back on the free list and
 * wakes a waiter. Every outstanding sample holds a reference on the allocator, and after a
 * Decommit the buffers are freed once the last one comes back.
 */
#include "devices/dshow/source_allocator.h"

#include "common/scoped_srw.h"
#include "devices/dshow/dll_module.h"
#include "devices/dshow/media_type.h"

#include <new>
#include <vector>

namespace {

constexpr long kPageBytes = 4096;

class CSourceAllocator;

// One buffer of the allocator as a media sample. Its references count the users of
// the buffer; the last release hands it back to the allocator.
class CSourceSample final : public IMediaSample {
public:
    // owner_ is a plain reference. The allocator reference taken in GetBuffer keeps the allocator
    // alive while the sample is out.
    CSourceSample(CSourceAllocator& owner, BYTE* buffer, long size) : owner_(owner), buffer_(buffer), size_(size) {}
    // Frees the sample's copy of the media type, if it has one.
    ~CSourceSample() { SetMediaType(nullptr); }
    CSourceSample(const CSourceSample&) = delete;
    CSourceSample& operator=(const CSourceSample&) = delete;

    BYTE* Buffer() const { return buffer_; }
    // Handed out again: one reference, nothing of its last use left.
    void Reuse() {
        // refs_ starts at 0 in the constructor and is only set to 1 here, when GetBuffer hands the
        // sample out.
        refs_ = 1;
        actual_ = 0;
        has_start_ = has_stop_ = has_media_time_ = false;
        sync_point_ = preroll_ = discontinuity_ = false;
        // Otherwise a type set during an earlier use would reach the next receiver.
        SetMediaType(nullptr);
    }

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMediaSample)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IMediaSample*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override;

    // IMediaSample
    STDMETHODIMP GetPointer(BYTE** buffer) override {
        if (!buffer) return E_POINTER;
        *buffer = buffer_;
        return S_OK;
    }
    STDMETHODIMP_(long) GetSize() override { return size_; }
    STDMETHODIMP GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override {
        if (!start || !stop) return E_POINTER;
        if (!has_start_) return VFW_E_SAMPLE_TIME_NOT_SET;
        *start = start_;
        *stop = has_stop_ ? stop_ : start_ + 1;
        return has_stop_ ? S_OK : VFW_S_NO_STOP_TIME;
    }
    STDMETHODIMP SetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override {
        has_start_ = start != nullptr;
        // A stop time is kept only together with a start time.
        has_stop_ = start && stop;
        if (start) start_ = *start;
        if (start && stop) stop_ = *stop;
        return S_OK;
    }
    STDMETHODIMP IsSyncPoint() override { return sync_point_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetSyncPoint(BOOL on) override {
        sync_point_ = on != FALSE;
        return S_OK;
    }
    STDMETHODIMP IsPreroll() override { return preroll_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetPreroll(BOOL on) override {
        preroll_ = on != FALSE;
        return S_OK;
    }
    STDMETHODIMP_(long) GetActualDataLength() override { return actual_; }
    STDMETHODIMP SetActualDataLength(long length) override {
        // Valid lengths run from 0 up to the buffer size.
        if (length < 0 || length > size_) return VFW_E_BUFFER_OVERFLOW;
        actual_ = length;
        return S_OK;
    }
    STDMETHODIMP GetMediaType(AM_MEDIA_TYPE** type) override {
        if (!type) return E_POINTER;
        *type = nullptr;
        if (!type_) return S_FALSE;
        *type = CreateMediaTypeCopy(*type_);
        return *type ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP SetMediaType(AM_MEDIA_TYPE* type) override {
        if (type_) DeleteMediaType(type_);
        // The sample keeps its own copy of the type; a null type clears it.
        type_ = type ? CreateMediaTypeCopy(*type) : nullptr;
        return !type || type_ ? S_OK : E_OUTOFMEMORY;
    }
    STDMETHODIMP IsDiscontinuity() override { return discontinuity_ ? S_OK : S_FALSE; }
    STDMETHODIMP SetDiscontinuity(BOOL on) override {
        discontinuity_ = on != FALSE;
        return S_OK;
    }
    STDMETHODIMP GetMediaTime(LONGLONG* start, LONGLONG* stop) override {
        if (!start || !stop) return E_POINTER;
        if (!has_media_time_) return VFW_E_MEDIA_TIME_NOT_SET;
        *start = media_start_;
        *stop = media_stop_;
        return S_OK;
    }
    STDMETHODIMP SetMediaTime(LONGLONG* start, LONGLONG* stop) override {
        // Media times are kept only as a pair.
        has_media_time_ = start && stop;
        if (has_media_time_) {
            media_start_ = *start;
            media_stop_ = *stop;
        }
        return S_OK;
    }

private:
    CSourceAllocator& owner_;
    BYTE* buffer_;
    long size_;
    LONG refs_ = 0;
    long actual_ = 0;
    bool has_start_ = false, has_stop_ = false, has_media_time_ = false;
    REFERENCE_TIME start_ = 0, stop_ = 0;
    LONGLONG media_start_ = 0, media_stop_ = 0;
    bool sync_point_ = false, preroll_ = false, discontinuity_ = false;
    AM_MEDIA_TYPE* type_ = nullptr;
};

class CSourceAllocator final : public IMemAllocator {
public:
    explicit CSourceAllocator(std::shared_ptr<SampleMemory> memory) : memory_(std::move(memory)) {
        ModuleObjectCreated();
    }
    ~CSourceAllocator() {
        FreeBuffers();
        ModuleObjectDestroyed();
    }
    CSourceAllocator(const CSourceAllocator&) = delete;
    CSourceAllocator& operator=(const CSourceAllocator&) = delete;

    // IUnknown
    STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
        if (!out) return E_POINTER;
        if (!IsEqualIID(riid, IID_IUnknown) && !IsEqualIID(riid, IID_IMemAllocator)) {
            *out = nullptr;
            return E_NOINTERFACE;
        }
        *out = static_cast<IMemAllocator*>(this);
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override { return ULONG(InterlockedIncrement(&refs_)); }
    STDMETHODIMP_(ULONG) Release() override {
        const LONG left = InterlockedDecrement(&refs_);
        // The allocator deletes itself when its last reference goes.
        if (left == 0) delete this;
        return ULONG(left);
    }

    // IMemAllocator. The source's blocks are page-aligned and carry no prefix.
    STDMETHODIMP SetProperties(ALLOCATOR_PROPERTIES* request, ALLOCATOR_PROPERTIES* actual) override {
        if (!request || !actual) return E_POINTER;
        // A cbAlign below 1 is read as 1. The alignment must be a power of two no larger than a
        // page, which a page-aligned block meets. For example, 16 passes (16 & 15 is 0) and 24
        // fails (24 & 23 is 16).
        const long align = request->cbAlign < 1 ? 1 : request->cbAlign;
        if (request->cBuffers < 1 || request->cbBuffer < 1 || request->cbPrefix != 0 || align > kPageBytes ||
            (align & (align - 1)))
            return E_INVALIDARG;
        ScopedSrw hold(lock_);
        // Sizes cannot change while the allocator is committed or while any sample is still out.
        if (committed_) return VFW_E_ALREADY_COMMITTED;
        if (free_.size() != samples_.size()) return VFW_E_BUFFERS_OUTSTANDING;
        // The old buffers go because the new size may differ. Commit and GetBuffer make the new
        // ones.
        FreeBuffers();
        // cBuffers is kept as asked. It only caps how many buffers GetBuffer may make.
        props_ = *request;
        props_.cbAlign = align;
        *actual = props_;
        return S_OK;
    }
    STDMETHODIMP GetProperties(ALLOCATOR_PROPERTIES* props) override {
        if (!props) return E_POINTER;
        ScopedSrw hold(lock_);
        *props = props_;
        return S_OK;
    }
    // One buffer is made now, so that memory the source cannot give fails here; the
    // others as they are first needed, up to the count set: a receiver that keeps up
    // never has the memory of all of them made.
    STDMETHODIMP Commit() override {
        ScopedSrw hold(lock_);
        if (props_.cbBuffer < 1) return VFW_E_SIZENOTSET;
        // After a Decommit whose buffers are still out, a new Commit keeps those buffers and makes
        // none.
        if (samples_.empty() && !MakeBuffer()) return E_OUTOFMEMORY;
        committed_ = true;
        return S_OK;
    }
    // Buffers still out are freed once they all come back.
    STDMETHODIMP Decommit() override {
        ScopedSrw hold(lock_);
        committed_ = false;
        // Wakes every waiting GetBuffer, and each then returns VFW_E_NOT_COMMITTED.
        WakeAllConditionVariable(&returned_);
        // If all buffers are free they are freed now; otherwise the last Return frees them.
        if (free_.size() == samples_.size()) FreeBuffers();
        return S_OK;
    }
    STDMETHODIMP GetBuffer(IMediaSample** out, REFERENCE_TIME*, REFERENCE_TIME*, DWORD flags) override {
        if (!out) return E_POINTER;
        *out = nullptr;
        ScopedSrw hold(lock_);
        for (;;) {
            // Checked again after every wake, so a Decommit ends the wait.
            if (!committed_) return VFW_E_NOT_COMMITTED;
            if (!free_.empty() || (long(samples_.size()) < props_.cBuffers && MakeBuffer())) break;
            // If not even one buffer could be made, nothing can ever come back, so waiting would
            // never end.
            if (samples_.empty()) return E_OUTOFMEMORY;
            // With AM_GBF_NOWAIT, a pool with every buffer out fails at once instead of waiting.
            if (flags & AM_GBF_NOWAIT) return VFW_E_TIMEOUT;
            SleepConditionVariableSRW(&returned_, &lock_, INFINITE, 0);
        }
        CSourceSample* sample = free_.back();
        free_.pop_back();
        sample->Reuse();
        AddRef();  // a sample that is out keeps its allocator
        *out = sample;
        return S_OK;
    }
    // A sample comes back by itself when its last reference is released.
    STDMETHODIMP ReleaseBuffer(IMediaSample*) override { return E_NOTIMPL; }

    // A sample's last reference went (CSourceSample::Release).
    void Return(CSourceSample* sample) {
        {
            ScopedSrw hold(lock_);
            // A sample on the free list holds no references until Reuse sets them to 1.
            free_.push_back(sample);
            // While committed, a waiting GetBuffer is woken. After a Decommit, the last sample to
            // come back frees all buffers.
            if (committed_)
                WakeConditionVariable(&returned_);
            else if (free_.size() == samples_.size())
                FreeBuffers();
        }
        // Drops the reference that GetBuffer took for this sample. This happens outside the lock's
        // scope, because it may delete the allocator, lock included.
        Release();
    }

private:
    bool MakeBuffer() {
        BYTE* block = memory_->NewBlock(props_.cbBuffer);
        // The nothrow new makes running out of memory return false instead of throwing out of a
        // COM method.
        auto* sample = block ? new (std::nothrow) CSourceSample(*this, block, props_.cbBuffer) : nullptr;
        // The block, if one was made, is given back, so a false return leaves both lists
        // unchanged.
        if (!sample) {
            if (block) memory_->FreeBlock(block);
            return false;
        }
        samples_.push_back(sample);
        free_.push_back(sample);
        return true;
    }
    void FreeBuffers() {
        // Every caller reaches this only when no sample is out. Even the destructor does, because
        // each outstanding sample holds an allocator reference.
        for (CSourceSample* sample : samples_) {
            memory_->FreeBlock(sample->Buffer());
            delete sample;
        }
        samples_.clear();
        free_.clear();
    }

    // Starts with the creator's reference; each sample that is out adds one more.
    LONG refs_ = 1;
    std::shared_ptr<SampleMemory> memory_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    CONDITION_VARIABLE returned_ = CONDITION_VARIABLE_INIT;
    ALLOCATOR_PROPERTIES props_{};
    bool committed_ = false;
    std::vector<CSourceSample*> samples_;  // every buffer, owned
    std::vector<CSourceSample*> free_;     // the last one returned at the back
};

// Defined after CSourceAllocator because it calls Return. At zero the sample goes back to its
// allocator instead of being deleted.
STDMETHODIMP_(ULONG) CSourceSample::Release() {
    const LONG left = InterlockedDecrement(&refs_);
    if (left == 0) owner_.Return(this);
    return ULONG(left);
}

}  // namespace

HRESULT CreateSourceAllocator(std::shared_ptr<SampleMemory> memory, IMemAllocator** out) {
    if (!out) return E_POINTER;
    *out = memory ? new (std::nothrow) CSourceAllocator(std::move(memory)) : nullptr;
    return *out ? S_OK : E_OUTOFMEMORY;
}
