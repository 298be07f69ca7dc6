#include "devices/sound/system_sound_source.h"

#include "common/qpc_clock.h"
#include "common/text_convert.h"
#include "devices/dshow/stream_thread.h"

#include <audioclient.h>

#include <algorithm>
#include <new>
#include <string>

namespace {

// Through the narrow call, as the wide one hands it on to debuggers on Windows
// (in the ANSI code page) and Wine shows only the narrow one.
void Trace(const std::wstring& text) {
    OutputDebugStringA(WideToAnsi(L"virtual-audio-capturer: " + text + L"\n").c_str());
}

// The time `frames` take at `rate`, and back.
REFERENCE_TIME Span(uint64_t frames, int rate) {
    return REFERENCE_TIME(frames / uint64_t(rate) * 10000000 + frames % uint64_t(rate) * 10000000 / uint64_t(rate));
}

uint64_t FramesIn(REFERENCE_TIME span, int rate) {
    if (span <= 0) return 0;
    return uint64_t(span) / 10000000 * uint64_t(rate) + uint64_t(span) % 10000000 * uint64_t(rate) / 10000000;
}

}  // namespace

std::unique_ptr<CaptureSource> CSystemSoundSource::Create() {
    std::unique_ptr<CPlayedSound> played = CPlayedSound::Open();
    if (played && FAILED(played->Start())) played.reset();
    // A capture endpoint takes most of a second (under Wine) before its first
    // packet: until then nothing of what plays can be captured.
    if (played && !played->Loopback() && !played->WaitForPacket(kFirstPacketWaitMs))
        Trace(L"nothing came from " + played->Description() + L" yet");
    const int rate = played ? played->Format().rate : kSilentRate;
    Trace(played ? L"capturing " + played->Description() : L"no sound endpoint: delivering silence");
    return std::unique_ptr<CaptureSource>(new (std::nothrow)
                                              CSystemSoundSource(&CPlayedSound::Open, std::move(played), rate));
}

CSystemSoundSource::CSystemSoundSource(Opener open, std::unique_ptr<CPlayedSound> played, int rate)
    : CPcmSource(rate, 2), open_(std::move(open)), played_(std::move(played)), timeline_(uint32_t(rate)) {}

void CSystemSoundSource::Stream(SampleSink& sink) {
    timeline_.Restart(std::max<REFERENCE_TIME>(sink.Now(), 1));
    placed_ = false;
    stream_start_ = true;
    // What a run before held back belongs to no one now.
    if (played_ && !resampler_.Open(played_->Format().rate, Rate())) played_.reset();
    REFERENCE_TIME wake = timeline_.End();
    while (sink.WaitUntil(wake)) {
        if (played_ && !DeliverCaptured(sink)) return;
        const REFERENCE_TIME now = sink.Now();
        if (played_ && played_->DefaultChanged()) {
            Drop(sink, L"the default playback device changed");
            next_reopen_ = 0;
        }
        if (!played_) TryReopen(now);
        if (!FillQuiet(sink, now)) return;
        wake = now + kBlockDuration;
    }
}

bool CSystemSoundSource::DeliverCaptured(SampleSink& sink) {
    const bool alive = ReadPackets(sink.Now());
    if (!PlaceBatch(sink)) return false;
    if (!alive) {
        Drop(sink, L"the sound endpoint is gone");
        next_reopen_ = 0;
    }
    return true;
}

// Takes every packet waiting, converted to stereo 16-bit. false when the
// endpoint is gone.
bool CSystemSoundSource::ReadPackets(REFERENCE_TIME now) {
    batch_.clear();
    marks_.clear();
    // Packet times are on the performance counter; this maps them onto the stream clock.
    const REFERENCE_TIME clock_minus_qpc = now - QpcNow100ns();
    const MixFormat& format = played_->Format();
    for (;;) {
        CapturedPacket packet{};
        HRESULT hr = played_->NextPacket(packet);
        if (hr == S_FALSE) return true;
        if (FAILED(hr)) return false;
        PacketMark mark{batch_.size() / 2, 0, false, (packet.flags & AUDCLNT_BUFFERFLAGS_DATA_DISCONTINUITY) != 0};
        if (packet.qpc_position && !(packet.flags & AUDCLNT_BUFFERFLAGS_TIMESTAMP_ERROR)) {
            // A time from the future is a broken one.
            mark.captured = std::min(REFERENCE_TIME(packet.qpc_position) + clock_minus_qpc, now);
            mark.timed = true;
        }
        marks_.push_back(mark);
        const size_t at = batch_.size();
        batch_.resize(at + size_t(packet.frames) * 2);  // zeros: a silent packet stays so
        if (!(packet.flags & AUDCLNT_BUFFERFLAGS_SILENT))
            ConvertToStereo16(packet.data, packet.frames, format, &batch_[at]);
        played_->ReleasePacket(packet.frames);
    }
}

// Each run of packets between discontinuities is placed on its own.
bool CSystemSoundSource::PlaceBatch(SampleSink& sink) {
    size_t first = 0;
    for (size_t i = 1; i <= marks_.size(); ++i) {
        if (i < marks_.size() && !marks_[i].discontinuity) continue;
        if (!PlaceRun(sink, first, i)) return false;
        first = i;
    }
    return true;
}

// Captured sound follows on from the sound before it: it is delivered whole.
// Its time decides only where a break lies: at the first sound after a break
// (the stream's start, a new endpoint, a discontinuity, a quiet span) or, for a
// loopback, a run captured well after the end of the sound before it. The lead
// of a run, how much later it was captured than the place it would take on the
// line, is taken from its most timely packet: a packet's time is never earlier
// than its capture, but may be later (Wine stamps a packet when it reads it,
// and reads several at once after a delay).
bool CSystemSoundSource::PlaceRun(SampleSink& sink, size_t first, size_t end) {
    const int rate = played_->Format().rate;
    const uint64_t begin = marks_[first].first_frame;
    const uint64_t frames = (end < marks_.size() ? marks_[end].first_frame : batch_.size() / 2) - begin;
    const REFERENCE_TIME at = LineEnd();
    bool timed = false;
    REFERENCE_TIME lead = 0;
    for (size_t k = first; k < end; ++k) {
        if (!marks_[k].timed) continue;
        REFERENCE_TIME l = marks_[k].captured - (at + Span(marks_[k].first_frame - begin, rate));
        lead = timed ? std::min(lead, l) : l;
        timed = true;
    }
    uint64_t skip = 0;
    if (!placed_ || marks_[first].discontinuity) {
        if (timed && lead > 0) {
            if (!EmitSilence(sink, lead)) return false;  // nothing was captured before it
            lead = 0;
        } else if (timed && lead < 0 && stream_start_) {
            skip = std::min(frames, FramesIn(-lead, rate));  // captured before the stream began
            lead += Span(skip, rate);
        }
        // Sound captured late after a quiet span (the endpoint's packets stalled
        // longer than the lag) is kept: it goes on late and is drawn back to its
        // time smoothly.
        if (skip == frames) return true;
        if (quiet_capture_) Trace(played_->Description() + L" delivers again");
        quiet_capture_ = false;
        placed_ = true;
        stream_start_ = false;
        drift_seen_ = false;
        drift_window_start_ = timeline_.End();
    } else if (timed && played_->Loopback() && lead > kGapTolerance) {
        if (!EmitSilence(sink, lead)) return false;  // nothing played in between
        lead = 0;
    }
    if (!Emit(sink, &batch_[size_t(begin + skip) * 2], frames - skip)) return false;
    if (timed) CorrectDrift(lead);
    return true;
}

// The audio engine's clock and the stream's drift apart, and a stall may leave
// sound late: once a window's least lead lies beyond the tolerance, the sound is
// stretched or squeezed to take it back, never cut or padded.
void CSystemSoundSource::CorrectDrift(REFERENCE_TIME lead) {
    if (!drift_seen_ || lead < drift_lead_) drift_lead_ = lead;
    drift_seen_ = true;
    if (timeline_.End() - drift_window_start_ < kDriftWindow) return;
    const REFERENCE_TIME off = drift_lead_ < 0 ? -drift_lead_ : drift_lead_;
    if (off > kDriftTolerance) {
        const int delta = int(FramesIn(off, Rate()));
        resampler_.Compensate(drift_lead_ > 0 ? delta : -delta,
                              std::max(delta * (100 / kMaxCompensationPercent), int(FramesIn(kDriftWindow, Rate()))));
    } else if (off < kDriftTolerance / 2) {
        resampler_.Compensate(0, 0);
    }
    drift_seen_ = false;
    drift_window_start_ = timeline_.End();
}

// Nothing came for longer than the lag: that span is silence, and the next
// sound is placed by its time.
bool CSystemSoundSource::FillQuiet(SampleSink& sink, REFERENCE_TIME now) {
    const REFERENCE_TIME lag = played_ && !played_->Loopback() ? kCaptureQuietLag : kQuietLag;
    const REFERENCE_TIME quiet = now - lag - LineEnd();
    if (quiet <= 0) return true;
    // A loopback is quiet whenever nothing plays; a capture endpoint only when the
    // sound server moved or stopped it (under Wine, a change of its default sink).
    if (placed_ && played_ && !played_->Loopback()) {
        Trace(L"nothing came from " + played_->Description() + L" for a second: silence until it delivers again");
        quiet_capture_ = true;
    }
    placed_ = false;
    if (!played_) return DeliverSilence(sink, timeline_, timeline_.FramesUntil(now - lag));
    return EmitSilence(sink, quiet);
}

bool CSystemSoundSource::Emit(SampleSink& sink, const int16_t* samples, uint64_t frames) {
    converted_.clear();
    if (!resampler_.Convert(samples, frames, converted_)) return true;  // lost: the quiet fill takes its place
    return DeliverFrames(sink, timeline_, converted_.data(), converted_.size() / 2);
}

bool CSystemSoundSource::EmitSilence(SampleSink& sink, REFERENCE_TIME span) {
    return Emit(sink, nullptr, FramesIn(span, resampler_.InRate()));
}

// Where the next captured frame goes: after what was delivered and what the
// resampler still holds.
REFERENCE_TIME CSystemSoundSource::LineEnd() const {
    return timeline_.End() + Span(uint64_t(std::max<int64_t>(resampler_.HeldFrames(), 0)), Rate());
}

void CSystemSoundSource::Adopt(std::unique_ptr<CPlayedSound> played) {
    const int rate = played->Format().rate;
    if (!resampler_.Open(rate, Rate())) {
        Trace(L"cannot convert " + std::to_wstring(rate) + L" Hz from " + played->Description());
        return;
    }
    std::wstring converted =
        rate == Rate() ? L"" : L" at " + std::to_wstring(rate) + L" Hz, converted to " + std::to_wstring(Rate());
    Trace(L"capturing " + played->Description() + converted);
    played_ = std::move(played);
    placed_ = false;
}

// What the resampler holds goes out first; silence follows until another
// endpoint is found.
void CSystemSoundSource::Drop(SampleSink& sink, const wchar_t* why) {
    converted_.clear();
    resampler_.Drain(converted_);
    DeliverFrames(sink, timeline_, converted_.data(), converted_.size() / 2);
    resampler_.Close();
    played_.reset();
    placed_ = quiet_capture_ = false;
    Trace(std::wstring(why) + L": delivering silence");
}

// A lost endpoint may come back, or another may take its place, at any rate.
void CSystemSoundSource::TryReopen(REFERENCE_TIME now) {
    if (now < next_reopen_) return;
    next_reopen_ = now + kReopenInterval;
    std::unique_ptr<CPlayedSound> played = open_ ? open_() : nullptr;
    if (!played || FAILED(played->Start())) return;
    Adopt(std::move(played));
}
