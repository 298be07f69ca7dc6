/*
 * Applies a capture thread's per-packet rules against the writer's shared clock and record state.
 * The rules object itself never changes: every call alters only the writer's clock or its queued
 * sound. CaptureTime turns a packet's stamp into the capture moment that Drops, OnDropped and
 * ResolvePause take as `captured`.
 */
#include "engine/capture_packet_rules.h"

#include "common/logger.h"

namespace {
// Every log line of these rules is filed under this one name.
const char* const kLoop = "CGetVideoThread::_Do";
}

CPacketRules::CPacketRules(int32_t type, SourceSet used, const char* name) : type_(type), used_(used), name_(name) {}

int32_t CPacketRules::LeadingSource() const {
    if (used_.Has(kSourceScreen)) return kSourceScreen;
    return used_.Has(kSourceSystemSound) ? kSourceSystemSound : kSourceMicrophone;
}

bool CPacketRules::IsCamera() const { return type_ == kSourceCamera; }

int64_t CPacketRules::CaptureTime(const CWriterInput& writer, int64_t pts) const {
    const int64_t now = writer.Clock().RoughNow();
    if (pts == AV_NOPTS_VALUE) return now;
    // The distance is taken both ways, so a stamp far ahead of now and one far behind both fall
    // back to now; e.g. a pts 12*10^7 ticks after now exceeds kOtherTimeLine (10*10^7) and yields
    // now.
    const int64_t apart = pts > now ? pts - now : now - pts;
    return apart > kOtherTimeLine ? now : pts;
}

bool CPacketRules::Drops(const CWriterInput& writer, int32_t selMode, int64_t captured) const {
    const int32_t now = writer.RecordState();
    // Other sources are judged by the state in force at the capture time.
    const int32_t then = IsCamera() ? now : writer.Clock().StateAt(captured, now);
    // Stopped now always drops, whatever the state at capture; otherwise anything not recording at
    // capture time drops.
    const bool halted = now == _StopState || then != _RecordingState;
    // This branch comes before the camera's, so in sound-only mode a camera packet can be dropped
    // too; only an initialised writer is needed, not a picture.
    if (selMode == kSelModeSoundOnly) return halted || !writer.IsInitialised();
    if (IsCamera()) return false;
    return halted || !writer.IsPictureReady();
}

void CPacketRules::LogQueues(CWriterInput& writer, const char* when) const {
    LogFile(kLoop, "[m_cnTN]%s %s [len_sys]%d [len_mic]%d", name_, when, writer.QueuedSamples(kSourceSystemSound),
            writer.QueuedSamples(kSourceMicrophone));
}

void CPacketRules::OnDropped(CWriterInput& writer, int64_t pts, int64_t captured) const {
    // Only a packet captured in the pause state counts; one dropped for being stopped or not ready
    // leaves the clock alone.
    if (writer.Clock().StateAt(captured, writer.RecordState()) != _PauseState) return;
    // ClAF runs only when NotePausedPts returns true, between two logs of the queued sample
    // counts.
    if (!writer.Clock().NotePausedPts(type_, pts, used_)) return;
    LogQueues(writer, "paused");
    writer.ClAF();
    LogQueues(writer, "cleared");
}

bool CPacketRules::AlignFirstPacket(CWriterInput& writer, int64_t pts) const {
    CWriterClock& clock = writer.Clock();
    // Once set (above zero), every source passes; zero or less means not set yet.
    if (clock.FirstPacketTime() > 0) return true;
    if (type_ != LeadingSource()) {
        LogFile(kLoop, "[m_cnTN]%s [pkt->pts]%lld ", name_, static_cast<long long>(pts));
        return false;
    }
    clock.SetFirstPacket(pts, used_);
    LogFile(kLoop, "[m_cnTN]%s [pkt->pts]%lld _wfi_fip_up2() and InAli() ", name_, static_cast<long long>(pts));
    return true;
}

bool CPacketRules::ResolvePause(CWriterInput& writer, int64_t pts, int64_t captured) const {
    CWriterClock& clock = writer.Clock();
    const int64_t start = clock.PauseStart();
    // Nothing to resolve when no pause start is recorded (zero or less) and the clock awaits no
    // resume for this capture time.
    if (start <= 0 && !clock.ResumeAwaiting(captured)) return true;
    if (type_ != LeadingSource()) return false;
    LogFile(kLoop, "[m_cnTN]%s [g_llPause_StartTime]%lld [pkt->pts]%lld", name_, static_cast<long long>(start),
            static_cast<long long>(pts));
    clock.ResolvePause(pts, captured, used_);
    const int sys = writer.QueuedSamples(kSourceSystemSound);
    const int mic = writer.QueuedSamples(kSourceMicrophone);
    LogFile(kLoop, "[len_sys]%d [len_mic]%d [len_sys - len_mic]%d", sys, mic, sys - mic);
    return true;
}
