// A played-sound endpoint on a FakeSink's simulated clock: a tone captured in
// 10 ms packets, handed out when a script of reads says, stamped as the script
// says (Windows stamps the capture time of a packet's first frame; Wine the
// moment it read the packet from the sound server). It can be lost or stop
// being the default at a given time.
#pragma once

#include "devices/sound/played_sound.h"
#include "tests/devices/fake_sink.h"

#include <deque>
#include <vector>

namespace device_testing {

constexpr double kFakeToneHz = 1000;
constexpr float kFakeTonePeak = 0.5f;

struct FakePacket {
    REFERENCE_TIME captured;   // the true time of its first frame
    REFERENCE_TIME stamp;      // the time it reports
    REFERENCE_TIME available;  // when a read finds it
    uint32_t frames;
    bool tone;  // else silence (a monitor of a sink where nothing plays)
};

// Spans of the capture clock in which the tone plays.
struct ToneSpan {
    REFERENCE_TIME from, to;
};

// Packets of 10 ms over [from, to) of the capture clock at `rate`, the
// endpoint's clock running `drift` (0.001: 0.1 %) faster than the stream's.
// A loopback has packets only where the tone plays, stamped with their capture
// time and read at once. A monitor has packets all the time, read by a reader
// that wakes every 10 ms late by 0-40 ms and stalls for `stall` every
// `stall_every` (0: never), each stamped with the moment of its read.
struct FakeScript {
    int rate = 48000;
    bool loopback = false;
    double drift = 0;
    REFERENCE_TIME stall = 0, stall_every = 0;
};
std::vector<FakePacket> ScriptPackets(const FakeScript& script, const std::vector<ToneSpan>& tone, REFERENCE_TIME from,
                                      REFERENCE_TIME to);

class FakeEndpoint final : public CPlayedSound {
public:
    // Never lost and always the default unless told: lost_at and moved_at.
    FakeEndpoint(FakeSink& sink, int rate, bool loopback, std::vector<FakePacket> packets);
    REFERENCE_TIME lost_at = INT64_MAX;   // from then on every call fails as unplugged
    REFERENCE_TIME moved_at = INT64_MAX;  // from then on another endpoint is the default

    const MixFormat& Format() const override { return format_; }
    const std::wstring& Description() const override { return description_; }
    bool Loopback() const override { return loopback_; }
    HRESULT Start() override { return S_OK; }
    bool WaitForPacket(DWORD) override { return true; }
    HRESULT NextPacket(CapturedPacket& packet) override;
    void ReleasePacket(UINT32) override { packets_.pop_front(); }
    bool DefaultChanged() override { return sink_.Now() >= moved_at; }

private:
    FakeSink& sink_;
    MixFormat format_;
    std::wstring description_ = L"fake endpoint";
    bool loopback_;
    std::deque<FakePacket> packets_;
    std::vector<float> data_;
};

// What a source delivered into a FakeSink, joined into one stereo track.
struct DeliveredTrack {
    int rate = 0;
    REFERENCE_TIME start = 0;   // the stream time of its first frame
    std::vector<int16_t> left;  // one channel is enough: both carry the same
    bool contiguous = true;     // every block starts where the one before ended
    REFERENCE_TIME TimeOf(size_t frame) const { return start + REFERENCE_TIME(frame) * 10000000 / rate; }
};
DeliveredTrack JoinBlocks(const FakeSink& sink, int rate);

// Silent stretches (every sample within 1 % of full scale of zero) of at least
// `shortest` inside [from, to) of the track's time; in ms, for messages.
std::vector<std::pair<double, double>> SilentStretches(const DeliveredTrack& track, REFERENCE_TIME from,
                                                       REFERENCE_TIME to, REFERENCE_TIME shortest);
// The stream time of the first and of the last sample of the tone (above a
// quarter of its peak); -1 when there is none.
REFERENCE_TIME FirstToneTime(const DeliveredTrack& track);
REFERENCE_TIME LastToneTime(const DeliveredTrack& track);
// The tone's frequency within [from, to), from its zero crossings.
double ToneFrequency(const DeliveredTrack& track, REFERENCE_TIME from, REFERENCE_TIME to);

}  // namespace device_testing
