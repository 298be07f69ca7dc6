// The source behind "virtual-audio-capturer": what the machine plays, as
// 16-bit stereo PCM at the rate of the endpoint it first opened. Captured sound
// is delivered whole, in the order it was captured; silence goes only where
// nothing was captured (no endpoint, a lost one, the switch to a new default
// one, a loopback that is quiet because nothing plays), so the stream's timing
// holds. An endpoint opened later at another rate is converted to the stream's.
#pragma once

#include "devices/dshow/pcm_source.h"
#include "devices/sound/played_sound.h"
#include "devices/sound/sound_resampler.h"

#include <functional>
#include <memory>
#include <vector>

class CSystemSoundSource final : public CPcmSource {
public:
    using Opener = std::function<std::unique_ptr<CPlayedSound>()>;
    // The source of what plays, opened and started; a capture endpoint is waited
    // for (up to kFirstPacketWaitMs) until it delivers, so that what plays from
    // the moment the device is open is captured.
    static std::unique_ptr<CaptureSource> Create();
    // `played` is started already (or null: silence until `open` finds one);
    // `open` is called again after it is lost or the default endpoint changes.
    CSystemSoundSource(Opener open, std::unique_ptr<CPlayedSound> played, int rate);

    void Stream(SampleSink& sink) override;

    // The rate delivered when the machine has no sound endpoint at all.
    static constexpr int kSilentRate = 44100;
    // How long a loopback (or no endpoint) stays quiet before the span counts
    // as silence; a capture endpoint, which delivers all the time while the
    // sound server runs, gets longer, as its packets may come late in bursts.
    static constexpr REFERENCE_TIME kQuietLag = 2000000;          // 200 ms
    static constexpr REFERENCE_TIME kCaptureQuietLag = 10000000;  // 1 s
    // A loopback's packet captured this much after the sound before it ends
    // follows a span where nothing played.
    static constexpr REFERENCE_TIME kGapTolerance = 400000;  // 40 ms
    // Sound placed this far from its capture time is drawn back to it smoothly,
    // played at most kMaxCompensationPercent faster or slower.
    static constexpr REFERENCE_TIME kDriftTolerance = 200000;  // 20 ms
    static constexpr int kMaxCompensationPercent = 1;
    static constexpr REFERENCE_TIME kDriftWindow = 10000000;     // 1 s between corrections
    static constexpr REFERENCE_TIME kReopenInterval = 10000000;  // 1 s between attempts
    static constexpr DWORD kFirstPacketWaitMs = 3000;

private:
    // What one poll of the endpoint gave: the packets' frames, as stereo 16-bit
    // at the endpoint's rate, and where each packet starts.
    struct PacketMark {
        uint64_t first_frame;
        REFERENCE_TIME captured;  // on the stream clock, when timed
        bool timed;
        bool discontinuity;
    };

    bool DeliverCaptured(SampleSink& sink);
    bool ReadPackets(REFERENCE_TIME now);
    bool PlaceBatch(SampleSink& sink);
    bool PlaceRun(SampleSink& sink, size_t first, size_t end);
    void CorrectDrift(REFERENCE_TIME lead);
    bool FillQuiet(SampleSink& sink, REFERENCE_TIME now);
    bool Emit(SampleSink& sink, const int16_t* samples, uint64_t frames);
    bool EmitSilence(SampleSink& sink, REFERENCE_TIME span);
    REFERENCE_TIME LineEnd() const;
    void Adopt(std::unique_ptr<CPlayedSound> played);
    void Drop(SampleSink& sink, const wchar_t* why);
    void TryReopen(REFERENCE_TIME now);

    Opener open_;
    std::unique_ptr<CPlayedSound> played_;  // null: silence only
    CSoundResampler resampler_;             // the endpoint's rate to the stream's
    PcmTimeline timeline_;
    REFERENCE_TIME next_reopen_ = 0;
    bool placed_ = false;         // the captured sound since the last break has been placed by its time
    bool stream_start_ = true;    // nothing has been placed since the stream began
    bool quiet_capture_ = false;  // a capture endpoint went quiet (traced)
    REFERENCE_TIME drift_window_start_ = 0;
    REFERENCE_TIME drift_lead_ = 0;  // the least lead in the window: the captured sound's lateness
    bool drift_seen_ = false;
    std::vector<int16_t> batch_;
    std::vector<PacketMark> marks_;
    std::vector<int16_t> converted_;
};
