// The timing rules of the sources, on a simulated clock: video frames on their
// slots with late ones skipped, never sent in a burst; silence at the nominal
// rate when there is nothing to capture; what plays delivered whole and on time
// however its packets come, and followed to a new endpoint at another rate.
#include "devices/dshow/paced_video_source.h"
#include "devices/sound/system_sound_source.h"
#include "tests/devices/fake_endpoint.h"
#include "tests/devices/fake_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace device_testing;
using ::testing::IsEmpty;

namespace {

// A video source whose every third frame takes `slow_cost` to make.
class SlowFrames final : public CPacedVideoSource {
public:
    SlowFrames(FakeSink& sink, REFERENCE_TIME interval, REFERENCE_TIME slow_cost)
        : CPacedVideoSource({8, 4, interval}), sink_(sink), slow_cost_(slow_cost), frame_(8 * 4 * 4, 0) {}
    std::vector<REFERENCE_TIME> render_times;

protected:
    const BYTE* RenderFrame(REFERENCE_TIME) override {
        render_times.push_back(sink_.Now());
        if (render_times.size() % 3 == 0) sink_.Advance(slow_cost_);
        return frame_.data();
    }

private:
    FakeSink& sink_;
    REFERENCE_TIME slow_cost_;
    std::vector<BYTE> frame_;
};

TEST(SourceTiming, LateFramesAreSkippedNotSentInABurst) {
    const REFERENCE_TIME interval = 400000;  // 25 frames a second
    for (REFERENCE_TIME cost : {REFERENCE_TIME(0), interval / 2, interval * 5 / 2}) {
        FakeSink sink(20000000, 1 << 20);
        SlowFrames source(sink, interval, cost);
        source.Stream(sink);
        const auto& blocks = sink.Blocks();
        ASSERT_GT(blocks.size(), 10u) << "cost " << cost;
        for (size_t i = 0; i < blocks.size(); ++i) {
            const auto& block = blocks[i];
            EXPECT_EQ(block.stop - block.start, interval);
            EXPECT_EQ((block.start - blocks[0].start) % interval, 0) << "on its slot";
            // Made within its own slot, never after the next one began.
            EXPECT_GE(source.render_times[i], block.start);
            EXPECT_LT(source.render_times[i], block.start + interval) << "cost " << cost << " frame " << i;
            if (i > 0) {
                EXPECT_GT(block.start, blocks[i - 1].start);
            }
        }
        // 2 s of 25 frames a second; slow frames leave the slots they overran empty.
        if (cost < interval) {
            EXPECT_NEAR(double(blocks.size()), 50, 1) << "cost " << cost;
        } else {
            EXPECT_LT(blocks.size(), 45u) << "cost " << cost;
        }
    }
}

TEST(SourceTiming, NothingToCaptureGivesSilenceAtTheNominalRate) {
    const int rate = CSystemSoundSource::kSilentRate;
    const long max_block = rate / 10 * 4;
    FakeSink sink(30000000, max_block);  // 3 s
    // No endpoint now or later.
    CSystemSoundSource source([]() { return std::unique_ptr<CPlayedSound>(); }, nullptr, rate);
    source.Stream(sink);
    const auto& blocks = sink.Blocks();
    ASSERT_FALSE(blocks.empty());
    int64_t frames = 0;
    for (size_t i = 0; i < blocks.size(); ++i) {
        for (BYTE b : blocks[i].data) ASSERT_EQ(b, 0);
        if (i > 0) {
            EXPECT_EQ(blocks[i].start, blocks[i - 1].stop) << "contiguous";
        }
        // Sent no later than the quiet lag, and never ahead of the clock.
        EXPECT_LE(blocks[i].stop, blocks[i].delivered_at);
        EXPECT_LE(blocks[i].delivered_at - blocks[i].stop, CSystemSoundSource::kQuietLag + 200000);
        frames += int64_t(blocks[i].data.size() / 4);
    }
    EXPECT_NEAR(double(frames) / (double(blocks.back().stop - blocks.front().start) / 1e7), rate, 1.0);
    EXPECT_GE(blocks.front().start, 1);
}

}  // namespace

namespace {

constexpr REFERENCE_TIME kSecond = 10000000, kMs = 10000;

// The stretches in ms, for a failure's message.
std::string Describe(const std::vector<std::pair<double, double>>& stretches) {
    std::string text;
    for (const auto& s : stretches) text += " [" + std::to_string(s.first) + ", " + std::to_string(s.second) + "]";
    return text;
}

// A source streaming into `sink` from `endpoint`, with `open` for what comes after it.
DeliveredTrack StreamFrom(FakeSink& sink, std::unique_ptr<FakeEndpoint> endpoint, int rate,
                          CSystemSoundSource::Opener open = nullptr) {
    CSystemSoundSource source(std::move(open), std::move(endpoint), rate);
    source.Stream(sink);
    return JoinBlocks(sink, rate);
}

TEST(SystemSoundTiming, WhatPlaysIsDeliveredWholeAndOnTimeHoweverItsPacketsCome) {
    const REFERENCE_TIME end = 30 * kSecond;
    const struct {
        const char* name;
        FakeScript script;
    } cases[] = {
        {"a monitor read late in bursts, stalling 300 ms every 5 s (Wine)", {48000, false, 0, 300 * kMs, 5 * kSecond}},
        {"a monitor stalling 800 ms every 7 s", {44100, false, 0, 800 * kMs, 7 * kSecond}},
        {"a monitor whose clock runs 0.3 % slow", {44100, false, -0.003, 300 * kMs, 5 * kSecond}},
        {"a loopback (Windows)", {48000, true, 0, 0, 0}},
        {"a loopback whose clock runs 0.3 % fast", {48000, true, 0.003, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSink sink(end + kSecond, c.script.rate / 10 * 4);
        const int rate = c.script.rate;
        DeliveredTrack track = StreamFrom(
            sink,
            std::make_unique<FakeEndpoint>(sink, rate, c.script.loopback, ScriptPackets(c.script, {{0, end}}, 0, end)),
            rate);
        EXPECT_TRUE(track.contiguous);
        const REFERENCE_TIME first = FirstToneTime(track), last = LastToneTime(track);
        EXPECT_LT(first, 60 * kMs) << "the tone from its start";
        EXPECT_NEAR(double(last), double(end), double(50 * kMs)) << "and on time at its end (drift taken back)";
        const auto holes = SilentStretches(track, first, last, kMs);
        EXPECT_THAT(holes, IsEmpty()) << "silence (ms) inside the tone:" << Describe(holes);
    }
}

TEST(SystemSoundTiming, SilenceGoesOnlyWhereNothingPlayed) {
    const std::vector<ToneSpan> tone = {{0, 3 * kSecond}, {4 * kSecond, 7 * kSecond}, {7100 * kMs, 9 * kSecond}};
    const struct {
        const char* name;
        FakeScript script;
    } cases[] = {
        {"a loopback, which sends nothing while nothing plays", {48000, true, 0, 0, 0}},
        {"a monitor, which sends silence then, read late in bursts", {48000, false, 0, 300 * kMs, 2 * kSecond}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSink sink(10 * kSecond, 48000 / 10 * 4);
        DeliveredTrack track =
            StreamFrom(sink,
                       std::make_unique<FakeEndpoint>(sink, 48000, c.script.loopback,
                                                      ScriptPackets(c.script, tone, 0, 10 * kSecond)),
                       48000);
        EXPECT_TRUE(track.contiguous);
        const REFERENCE_TIME first = FirstToneTime(track);
        const auto silent = SilentStretches(track, first, LastToneTime(track), kMs);
        ASSERT_EQ(silent.size(), 2u) << "ms:" << Describe(silent);
        // Where nothing played, on the tone's own time.
        const double start = double(first) / 1e4;
        EXPECT_NEAR(silent[0].first - start, 3000, 15);
        EXPECT_NEAR(silent[0].second - start, 4000, 15);
        EXPECT_NEAR(silent[1].first - start, 7000, 15);
        EXPECT_NEAR(silent[1].second - start, 7100, 15);
    }
}

// The default playback endpoint changes (a headset plugged in), or the one
// captured is unplugged and another becomes the default: the stream goes on at
// its rate with what the new one captures, converted from that one's rate.
TEST(SystemSoundTiming, FollowsANewDefaultEndpointAtItsOwnRate) {
    const REFERENCE_TIME switch_at = 3 * kSecond, end = 8 * kSecond;
    const struct {
        const char* name;
        bool lost;
        int rate;
        bool loopback;
    } cases[] = {
        {"the default moves to a loopback at 44.1 kHz", false, 44100, true},
        {"the default moves to a monitor at 96 kHz", false, 96000, false},
        {"the endpoint is unplugged, the new default runs at 44.1 kHz", true, 44100, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        FakeSink sink(end + kSecond, 48000 / 10 * 4);
        FakeScript first_script{48000, true, 0, 0, 0};
        auto first = std::make_unique<FakeEndpoint>(sink, 48000, true,
                                                    ScriptPackets(first_script, {{0, switch_at}}, 0, switch_at));
        (c.lost ? first->lost_at : first->moved_at) = switch_at;
        int opened = 0;
        auto open = [&]() -> std::unique_ptr<CPlayedSound> {
            ++opened;
            FakeScript script{c.rate, c.loopback, 0, 0, 0};
            const REFERENCE_TIME from = sink.Now();
            return std::make_unique<FakeEndpoint>(sink, c.rate, c.loopback,
                                                  ScriptPackets(script, {{from, end}}, from, end));
        };
        DeliveredTrack track = StreamFrom(sink, std::move(first), 48000, open);
        EXPECT_EQ(opened, 1);
        EXPECT_TRUE(track.contiguous);
        EXPECT_EQ(track.rate, 48000);
        const REFERENCE_TIME begin = FirstToneTime(track), last = LastToneTime(track);
        EXPECT_NEAR(double(last), double(end), double(50 * kMs)) << "the timing kept";
        const auto silent = SilentStretches(track, begin, last, kMs);
        ASSERT_LE(silent.size(), 1u) << "ms:" << Describe(silent);
        if (!silent.empty()) {
            EXPECT_NEAR(silent[0].first, 3000, 20) << "silence only for the switch";
            EXPECT_LT(silent[0].second - silent[0].first, 60);
        }
        for (int w = 0; w < 8; ++w) printf("DEBUG %d %f\n", w, ToneFrequency(track, w * kSecond, (w + 1) * kSecond));
        EXPECT_NEAR(ToneFrequency(track, begin, switch_at), kFakeToneHz, 2);
        EXPECT_NEAR(ToneFrequency(track, switch_at + 100 * kMs, last), kFakeToneHz, 2)
            << "converted to the stream's rate";
    }
}

}  // namespace
