// The writer's clock: first packet, pauses and the first sound alignment.
#include "engine/writer_clock.h"

#include <algorithm>
#include <utility>

#include "common/qpc_clock.h"
#include "common/record_globals.h"
#include "engine/capture_clock.h"

// Falls back to the capture devices' clock when no time source was set.
int64_t CWriterClock::Now() const { return m_timeSource ? m_timeSource() : CaptureClockNow(); }

int64_t CWriterClock::RoughNow() const { return m_timeSource ? m_timeSource() : QpcNow100ns(); }

void CWriterClock::MarkState(int32_t state) {
    const int64_t at = Now();
    std::lock_guard<std::mutex> guard(m_markMutex);
    // Before any mark the state counts as stopped, so a first stop is ignored and a first
    // recording is recorded.
    const int32_t before = m_marks.empty() ? _StopState : m_marks.back().state;
    if (!m_marks.empty() && before == state) return;
    // resumes is cumulative: recording, pause, recording gives 0, 0, 1, and a later pause keeps 1.
    const int resumes =
        (m_marks.empty() ? 0 : m_marks.back().resumes) + (before == _PauseState && state == _RecordingState ? 1 : 0);
    m_marks.push_back({at, state, resumes});
    // Only the newest kKeptMarks changes are kept; older ones are dropped from the front.
    if (m_marks.size() > kKeptMarks) m_marks.pop_front();
}

int32_t CWriterClock::StateAt(int64_t t, int32_t current) const {
    std::lock_guard<std::mutex> guard(m_markMutex);
    if (m_marks.empty()) return current;
    // Newest first, so the first mark at or before t is the one in force; a t earlier than every
    // kept mark counts as stopped.
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        if (it->at <= t) return it->state;
    return _StopState;
}

int CWriterClock::ResumesUpTo(int64_t t) const {
    std::lock_guard<std::mutex> guard(m_markMutex);
    for (auto it = m_marks.rbegin(); it != m_marks.rend(); ++it)
        if (it->at <= t) return it->resumes;
    return 0;
}

// A pause is waiting when more resumes happened by t than ResolvePause has already taken out.
bool CWriterClock::ResumeAwaiting(int64_t t) const { return ResumesUpTo(t) > m_resumesResolved; }

void CWriterClock::SetFirstPacket(int64_t pts, SourceSet used) {
    InAli(pts, used);
    // A pause noted before a file's first packet leaves no gap in that file.
    RPaPar();
    m_firstPacketTime = pts;
}

void CWriterClock::InAli(int64_t pts, SourceSet align) {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    m_dAliTim_By_P = pts;
    m_b_NeeAli1 = align.Has(kSourceSystemSound);
    m_b_NeeAli2 = align.Has(kSourceMicrophone);
}

int64_t CWriterClock::FirstPausedPts(int32_t sourceType) const {
    const std::atomic<int64_t>* slot = FirstPausedSlot(sourceType);
    return slot ? slot->load() : 0;
}

std::atomic<int64_t>* CWriterClock::FirstPausedSlot(int32_t sourceType) {
    // Delegates to the const overload so that the source-to-slot switch exists only once.
    return const_cast<std::atomic<int64_t>*>(std::as_const(*this).FirstPausedSlot(sourceType));
}

const std::atomic<int64_t>* CWriterClock::FirstPausedSlot(int32_t sourceType) const {
    switch (sourceType) {
        case kSourceScreen: return &m_firstPausedPtsScreen;
        case kSourceSystemSound: return &m_firstPausedPtsSys;
        case kSourceMicrophone: return &m_firstPausedPtsMic;
        default: return nullptr;
    }
}

bool CWriterClock::NotePausedPts(int32_t sourceType, int64_t pts, SourceSet used) {
    std::atomic<int64_t>* slot = FirstPausedSlot(sourceType);
    // Once the pause start is set, further paused packets note nothing.
    if (!slot || g_llPause_StartTime > 0) return false;
    if (*slot == 0) *slot = pts;
    // Every used source takes part, so without sound the screen alone decides where
    // the pause began.
    SetPauseStart(used);
    return true;
}

void CWriterClock::SetPauseStart(SourceSet used) {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    if (g_llPause_StartTime > 0) return;
    int64_t start = 0;
    const struct {
        int32_t type;
        int64_t pts;
    } sources[] = {{kSourceScreen, m_firstPausedPtsScreen},
                   {kSourceSystemSound, m_firstPausedPtsSys},
                   {kSourceMicrophone, m_firstPausedPtsMic}};
    for (const auto& s : sources) {
        if (!used.Has(s.type)) continue;
        // A used source without a first paused pts yet leaves the start unset. With screen 1000,
        // system sound 1200 and no microphone used, the start becomes 1200.
        if (s.pts <= 0) return;
        start = std::max(start, s.pts);
    }
    g_llPause_StartTime = start;
}

void CWriterClock::ResolvePause(int64_t pts, int64_t captured, SourceSet used) {
    int64_t start = g_llPause_StartTime;
    if (start <= 0 && !ResumeAwaiting(captured)) return;  // no pause to take out
    // Falls back to the latest first paused pts that any source noted.
    if (start <= 0)  // a source noted nothing (it stalled, or the pause was shorter than its packets)
        start = std::max({m_firstPausedPtsScreen.load(), m_firstPausedPtsSys.load(), m_firstPausedPtsMic.load()});
    // With start 1200 and pts 5000, 3800 joins the accumulated pause, which RelativePts subtracts.
    if (start > 0 && pts > start) _alGa_TotTim1 += pts - start;
    InAli(pts, used);
    RPaPar();
    const int resumes = ResumesUpTo(captured);
    // The resolved count only rises, so concurrent callers cannot lower it.
    if (resumes > m_resumesResolved) m_resumesResolved = resumes;
}

void CWriterClock::RPaPar() {
    g_llPause_StartTime = 0;
    m_firstPausedPtsScreen = 0;
    m_firstPausedPtsSys = 0;
    m_firstPausedPtsMic = 0;
}

void CWriterClock::ResetAlignment() {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    _alGa_TotTim1 = 0;
    m_dAliTim_By_P = 0;
    m_b_NeeAli1 = m_b_NeeAli2 = false;
    g_FiAliSam1 = g_FiAliSam2 = 0;
}

int64_t& CWriterClock::PendingSamples(int32_t sourceType) {
    return sourceType == kSourceMicrophone ? g_FiAliSam2 : g_FiAliSam1;
}

bool& CWriterClock::NeedFlag(int32_t sourceType) { return sourceType == kSourceMicrophone ? m_b_NeeAli2 : m_b_NeeAli1; }

int64_t CWriterClock::AlignmentReference() const {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    return m_dAliTim_By_P;
}

bool CWriterClock::NeedsAlignment(int32_t sourceType) const {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    return sourceType == kSourceMicrophone ? m_b_NeeAli2 : m_b_NeeAli1;
}

int64_t CWriterClock::PendingAlignment(int32_t sourceType) const {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    return sourceType == kSourceMicrophone ? g_FiAliSam2 : g_FiAliSam1;
}

bool CWriterClock::TakeFirstAlignment(int32_t sourceType, bool singleSource, int64_t* pts, int sampleRate,
                                      AVRational tb) {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    // A single sound source honours either flag, whichever source set it.
    const bool due = singleSource ? m_b_NeeAli1 || m_b_NeeAli2 : NeedFlag(sourceType);
    if (!due) return false;
    // The gap from the reference to *pts is converted to samples at sampleRate, giving the count
    // to pad or drop at the queue's head.
    PendingSamples(sourceType) = SamplesForTime(*pts - m_dAliTim_By_P, sampleRate, tb);
    if (singleSource)
        m_b_NeeAli1 = m_b_NeeAli2 = false;
    else
        NeedFlag(sourceType) = false;
    *pts = m_dAliTim_By_P;
    return true;
}

bool CWriterClock::AlignQueue(int32_t sourceType, CSoundQueue& queue, int64_t* referencePts) {
    std::lock_guard<std::mutex> guard(m_aliMutex);
    int64_t& pending = PendingSamples(sourceType);
    if (pending == 0) return false;
    // The queue returns what it could not yet cut, which stays pending for the next call.
    pending = queue.Align(pending);
    if (referencePts) *referencePts = RelativePts(m_dAliTim_By_P);
    return true;
}
