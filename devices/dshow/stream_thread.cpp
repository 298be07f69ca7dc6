/*
 * Runs a capture source's Stream on its own thread and is itself the sink that the source streams
 * into. Run, Pause and RequestStop change the shared mode under one lock and bump a generation
 * count. Main waits while paused and calls Stream once per run. WaitUntil and DeliverFilled end
 * that Stream by returning false once the generation it started in has passed. Sample times are
 * measured from the start time given to Run.
 */
#include "devices/dshow/stream_thread.h"

#include <cstring>

#include "common/qpc_clock.h"
#include "common/scoped_srw.h"
#include "common/thread_name.h"

namespace {

// A source's capability record says whether it delivers pictures or sound.
bool IsVideo(const CaptureSource& source) { return source.CapsSize() == sizeof(VIDEO_STREAM_CONFIG_CAPS); }

}  // namespace

CStreamThread::CStreamThread() = default;

CStreamThread::~CStreamThread() {
    // Stopping comes first, so a paused or waiting thread wakes and leaves Main before the join.
    RequestStop();
    Join();
}

bool CStreamThread::Start(CaptureSource& source, IMemAllocator* allocator, IMemInputPin* input) {
    ALLOCATOR_PROPERTIES props{};
    // A second Start while the thread exists is refused, as is an allocator that cannot report its
    // properties.
    if (thread_.joinable() || FAILED(allocator->GetProperties(&props))) return false;
    source_ = &source;
    allocator_ = allocator;
    input_ = input;
    max_block_ = props.cbBuffer;
    mode_ = Mode::Paused;
    thread_ = std::thread(&CStreamThread::Main, this);
    return true;
}

void CStreamThread::RequestStop() { ChangeMode(Mode::Stopping); }

void CStreamThread::Join() {
    if (thread_.joinable()) thread_.join();
    // Released only after the thread has ended, because the thread uses both until then.
    allocator_.Reset();
    input_.Reset();
}

void CStreamThread::Run(REFERENCE_TIME start) {
    {
        ScopedSrw hold(lock_);
        start_time_ = clock_ ? start : QpcNow100ns();  // no clock: stream time counts from now
    }
    ChangeMode(Mode::Running);
}

void CStreamThread::Pause() { ChangeMode(Mode::Paused); }

void CStreamThread::SetClock(IReferenceClock* clock) {
    ScopedSrw hold(lock_);
    clock_ = clock;
}

void CStreamThread::ChangeMode(Mode mode) {
    ScopedSrw hold(lock_);
    // Stopping is final: a later Run or Pause changes nothing.
    if (mode_ == Mode::Stopping) return;
    mode_ = mode;
    // Any change, even a second Run while running, starts a new generation. The running Stream
    // then returns, and Main starts a fresh one that is flagged as a discontinuity.
    ++generation_;
    WakeAllConditionVariable(&changed_);
}

void CStreamThread::Main() {
    NameCurrentThread(IsVideo(*source_) ? L"video device stream" : L"sound device stream");
    // The thread joins the multithreaded apartment for its COM calls and leaves it only if joining
    // succeeded.
    HRESULT com = CoInitializeEx(nullptr, COINIT_MULTITHREADED);
    for (;;) {
        uint64_t generation;
        {
            ScopedSrw hold(lock_);
            while (mode_ == Mode::Paused) SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
            if (mode_ == Mode::Stopping) break;
            generation = stream_generation_ = generation_;
            // The first sample of each run is marked as a discontinuity.
            discontinuity_ = true;
        }
        source_->Stream(*this);
        // The stream may end on its own (refused downstream): wait for the next change.
        ScopedSrw hold(lock_);
        // Sleeps until the mode or the generation changes.
        while (mode_ == Mode::Running && generation_ == generation)
            SleepConditionVariableSRW(&changed_, &lock_, INFINITE, 0);
    }
    if (SUCCEEDED(com)) CoUninitialize();
}

bool CStreamThread::StillStreaming() {
    ScopedSrw hold(lock_);
    return mode_ == Mode::Running && generation_ == stream_generation_;
}

REFERENCE_TIME CStreamThread::ClockTime() {
    ComPtr<IReferenceClock> clock;
    REFERENCE_TIME start;
    {
        ScopedSrw hold(lock_);
        // The clock is copied out so that GetTime runs without the lock held.
        clock = clock_;
        start = start_time_;
    }
    REFERENCE_TIME now = 0;
    // Without a clock, or when the clock fails, the performance counter is used instead. It is the
    // same time base that Run uses when there is no clock.
    if (!clock || FAILED(clock->GetTime(&now))) now = QpcNow100ns();
    return now - start;
}

REFERENCE_TIME CStreamThread::Now() { return ClockTime(); }

bool CStreamThread::WaitUntil(REFERENCE_TIME time) {
    for (;;) {
        REFERENCE_TIME ahead = time - Now();
        ScopedSrw hold(lock_);
        if (mode_ != Mode::Running || generation_ != stream_generation_) return false;
        if (ahead <= 0) return true;
        // Rounded up to whole milliseconds: 1.5 ms ahead (15000 units) sleeps 2 ms. A mode change
        // wakes the sleep early, and the loop checks again.
        DWORD ms = DWORD((ahead + 9999) / 10000);
        SleepConditionVariableSRW(&changed_, &lock_, ms, 0);
    }
}

bool CStreamThread::Deliver(const BYTE* data, long size, REFERENCE_TIME start, REFERENCE_TIME stop) {
    if (size <= 0) return false;
    return DeliverFilled(
        [&](BYTE* buffer, long room) {
            // A block larger than the buffer fills nothing, so Deliver fails.
            if (room < size) return 0L;
            memcpy(buffer, data, size_t(size));
            return size;
        },
        start, stop);
}

bool CStreamThread::DeliverFilled(const FillSample& fill, REFERENCE_TIME start, REFERENCE_TIME stop) {
    if (!StillStreaming()) return false;
    ComPtr<IMediaSample> sample;
    // Waits for a free buffer. Any result but S_OK, such as the result after a Decommit, ends the
    // stream.
    if (allocator_->GetBuffer(&sample, nullptr, nullptr, 0) != S_OK) return false;  // decommitted
    BYTE* buffer = nullptr;
    if (FAILED(sample->GetPointer(&buffer))) return false;
    const long size = fill(buffer, sample->GetSize());
    // A fill of 0 bytes or fewer ends the stream.
    if (size <= 0) return false;
    // The receiver reads a start time of exactly 0 as "no time".
    if (start < 1) start = 1;
    // A stop at or before the start becomes start + 1.
    if (stop <= start) stop = start + 1;
    sample->SetActualDataLength(size);
    sample->SetTime(&start, &stop);
    sample->SetSyncPoint(TRUE);
    sample->SetPreroll(FALSE);
    {
        ScopedSrw hold(lock_);
        sample->SetDiscontinuity(discontinuity_ ? TRUE : FALSE);
        // Only the first sample after each run start carries the flag.
        discontinuity_ = false;
    }
    // Any result but S_OK ends the stream, S_FALSE included.
    return input_->Receive(sample.Get()) == S_OK;
}
