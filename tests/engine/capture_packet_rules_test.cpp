// The capture sources' packet rules: what is dropped (against a writer with a file
// open), who sets a file's first-packet time and how a pause is taken out of the
// timestamps (against the writer's clock, no file needed).
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/capture_packet_rules.h"
#include "tests/engine/writer_harness.h"

using testing_support::TempDir;

namespace {

class PacketRulesTest : public ::testing::Test {
protected:
    TempDir dir;
    TestSettings settings{dir.path()};
    RecordingOwner owner;

    std::unique_ptr<CSaveVideoFileThread> Open(bool video, std::vector<SoundFeed> sounds) {
        WriterSetup setup{dir.File(L"rules.mp4"), AV_CODEC_ID_AAC, video, false, kCrop, sounds};
        bool opened = false;
        auto writer = OpenWriter(setup, &owner, &opened);
        EXPECT_TRUE(opened);
        return writer;
    }
};

TEST_F(PacketRulesTest, DropTestFollowsStateReadinessAndMode) {
    g_userSelMode = kSelModeFullScreen;
    auto writer = Open(true, {{kSourceMicrophone, 48000, 1}});
    const CPacketRules screen(kSourceScreen, Used(true, false, true), "_VideoSys");
    const CPacketRules mic(kSourceMicrophone, Used(true, false, true), "_AudioMic");
    const CPacketRules camera(kSourceCamera, Used(true, false, false), "_VideoCamera");
    struct Case {
        int32_t state, mode;
        bool screenDrops, micDrops, cameraDrops;
    } cases[] = {
        {_RecordingState, kSelModeFullScreen, false, false, false},
        {_PauseState, kSelModeFullScreen, true, true, false},  // the preview goes on
        {_StopState, kSelModeRegion, true, true, false},
        {_RecordingState, kSelModeSoundOnly, false, false, false},
        {_PauseState, kSelModeSoundOnly, true, true, true},
    };
    for (const Case& c : cases) {
        writer->SetRecordState(c.state);
        const int64_t now = writer->Clock().Now();
        EXPECT_EQ(screen.Drops(*writer, c.mode, now), c.screenDrops) << c.state << " " << c.mode;
        EXPECT_EQ(mic.Drops(*writer, c.mode, now), c.micDrops) << c.state << " " << c.mode;
        EXPECT_EQ(camera.Drops(*writer, c.mode, now), c.cameraDrops) << c.state << " " << c.mode;
    }
    writer->coPutFun();
}

TEST_F(PacketRulesTest, WriterNotReadyDropsEverythingButTheCameraOutsideSoundOnly) {
    CSaveVideoFileThread writer(&owner);  // no file open: no picture, bEnd not set
    writer.SetRecordState(_RecordingState);
    const CPacketRules mic(kSourceMicrophone, Used(false, false, true), "_AudioMic");
    const CPacketRules camera(kSourceCamera, Used(true, false, false), "_VideoCamera");
    EXPECT_TRUE(mic.Drops(writer, kSelModeFullScreen, writer.Clock().Now()));
    EXPECT_FALSE(camera.Drops(writer, kSelModeFullScreen, writer.Clock().Now()));
    EXPECT_TRUE(mic.Drops(writer, kSelModeSoundOnly, writer.Clock().Now()));
    EXPECT_TRUE(camera.Drops(writer, kSelModeSoundOnly, writer.Clock().Now()));
}

TEST(PacketRules, FirstPacketTimeComesFromTheLeadingSource) {
    RecordingOwner owner;
    CSaveVideoFileThread writer(&owner);
    const CPacketRules screen(kSourceScreen, Used(true, false, true), "_VideoSys");
    const CPacketRules mic(kSourceMicrophone, Used(true, false, true), "_AudioMic");
    EXPECT_EQ(screen.LeadingSource(), kSourceScreen);
    EXPECT_FALSE(mic.AlignFirstPacket(writer, kCaptureStart));  // waits for the screen
    EXPECT_EQ(writer.FirstPacketTime(), 0);
    EXPECT_TRUE(screen.AlignFirstPacket(writer, kCaptureStart + 100));
    EXPECT_EQ(writer.FirstPacketTime(), kCaptureStart + 100);
    EXPECT_EQ(writer.Clock().AlignmentReference(), kCaptureStart + 100);
    EXPECT_TRUE(writer.Clock().NeedsAlignment(kSourceMicrophone));
    EXPECT_FALSE(writer.Clock().NeedsAlignment(kSourceSystemSound));
    EXPECT_TRUE(mic.AlignFirstPacket(writer, kCaptureStart + 200));
    EXPECT_EQ(writer.FirstPacketTime(), kCaptureStart + 100);

    const CPacketRules soundOnlyMic(kSourceMicrophone, Used(false, false, true), "_AudioMic");
    const CPacketRules sysWithMic(kSourceSystemSound, Used(false, true, true), "_AudioSys");
    EXPECT_EQ(soundOnlyMic.LeadingSource(), kSourceMicrophone);
    EXPECT_EQ(sysWithMic.LeadingSource(), kSourceSystemSound);
}

// Packets of every used source on a capture clock, a pause of 2 s from 1 s on, and the
// rules applied as the capture loop applies them to what it keeps and what it drops
// while paused.
struct PauseRun {
    int64_t paused = 0;       // the writer's accumulated pause
    int64_t largestStep = 0;  // between the leading source's kept relative times
    int64_t lastRelative = 0;
    int keptAfterResume[3] = {};  // screen, system sound, microphone
};

PauseRun RunPause(CSaveVideoFileThread& w, bool screen, bool sys, bool mic) {
    struct Source {
        bool used;
        int32_t type;
        int64_t step;
        const char* name;
    } sources[] = {{screen, kSourceScreen, CaptureTicks(0.04), "_VideoSys"},
                   {sys, kSourceSystemSound, CaptureTicks(0.01), "_AudioSys"},
                   {mic, kSourceMicrophone, CaptureTicks(0.01), "_AudioMic"}};
    struct Packet {
        int64_t pts;
        int source;
    };
    std::vector<Packet> packets;
    for (int s = 0; s < 3; ++s)
        if (sources[s].used)
            for (int64_t t = kCaptureStart + s * 1000; t < kCaptureStart + CaptureTicks(5); t += sources[s].step)
                packets.push_back({t, s});
    std::sort(packets.begin(), packets.end(), [](const Packet& a, const Packet& b) { return a.pts < b.pts; });

    PauseRun run;
    int64_t previous = -1;
    int64_t now = 0;
    w.Clock().SetTimeSource([&now] { return now; });
    for (const Packet& p : packets) {
        const Source& src = sources[p.source];
        const CPacketRules rules(src.type, Used(screen, sys, mic), src.name);
        const bool paused = p.pts >= kCaptureStart + CaptureTicks(1) && p.pts < kCaptureStart + CaptureTicks(3);
        now = p.pts;
        w.SetRecordState(paused ? _PauseState : _RecordingState);
        if (paused) {
            rules.OnDropped(w, p.pts, p.pts);
            continue;
        }
        if (!rules.AlignFirstPacket(w, p.pts) || !rules.ResolvePause(w, p.pts, p.pts)) continue;
        if (p.pts > kCaptureStart + CaptureTicks(3)) ++run.keptAfterResume[p.source];
        if (src.type != rules.LeadingSource()) continue;
        const int64_t relative = w.RelativePts(p.pts);
        if (previous >= 0) run.largestStep = std::max(run.largestStep, relative - previous);
        previous = run.lastRelative = relative;
    }
    run.paused = w.Clock().PausedTotal();
    return run;
}

TEST(PacketRules, PauseIsTakenOutOfTheTimestampsWhateverIsRecorded) {
    RecordingOwner owner;
    struct Case {
        bool screen, sys, mic;
        double step;  // the leading source's packet interval, s
    } cases[] = {
        {true, false, false, 0.04},  // screen alone: its own first paused packet marks the pause
        {false, true, false, 0.01},  // system sound alone accounts for it
        {true, true, true, 0.04},
        {false, true, true, 0.01},
    };
    for (const Case& c : cases) {
        CSaveVideoFileThread writer(&owner);
        PauseRun run = RunPause(writer, c.screen, c.sys, c.mic);
        const std::string what = std::to_string(c.screen) + std::to_string(c.sys) + std::to_string(c.mic);
        EXPECT_NEAR(run.paused, CaptureTicks(2), CaptureTicks(0.05)) << what;
        EXPECT_LE(run.largestStep, CaptureTicks(c.step) + CaptureTicks(0.002)) << what;
        EXPECT_NEAR(run.lastRelative, CaptureTicks(3), CaptureTicks(0.06)) << what;  // 5 s less 2
        const bool used[3] = {c.screen, c.sys, c.mic};
        for (int s = 0; s < 3; ++s) {
            if (!used[s]) continue;
            EXPECT_GT(run.keptAfterResume[s], 0) << what << " source " << s;
        }
    }
}

}  // namespace

namespace {

// The capture threads' rules over sources whose packets are read some time after they
// were captured (a device queue under load), while the recording starts at 0.5 s, is
// paused at 1.5 s and resumed at 3 s (capture clock): the capture times of the
// leading source's packets that reach the writer, and the pause taken out.
struct LaggedRun {
    std::vector<int64_t> keptScreen;  // capture times, from kCaptureStart
    int64_t paused = 0;
    int keptSoundAfterResume = 0;
};

LaggedRun RunLagged(CSaveVideoFileThread& w, int64_t screenLag, int64_t soundLag) {
    const int64_t start = CaptureTicks(0.5), pause = CaptureTicks(1.5), resume = CaptureTicks(3);
    struct Packet {
        int64_t pts, readAt;
        int32_t type;
    };
    std::vector<Packet> packets;
    for (int64_t t = 0; t < CaptureTicks(5); t += CaptureTicks(0.04))
        packets.push_back({kCaptureStart + t, kCaptureStart + t + screenLag, kSourceScreen});
    for (int64_t t = 500; t < CaptureTicks(5); t += CaptureTicks(0.01))
        packets.push_back({kCaptureStart + t, kCaptureStart + t + soundLag, kSourceMicrophone});
    std::stable_sort(packets.begin(), packets.end(),
                     [](const Packet& a, const Packet& b) { return a.readAt < b.readAt; });
    struct Change {
        int64_t at;
        int32_t state;
    } changes[] = {{kCaptureStart + start, _RecordingState},
                   {kCaptureStart + pause, _PauseState},
                   {kCaptureStart + resume, _RecordingState}};
    int64_t now = kCaptureStart;
    w.Clock().SetTimeSource([&now] { return now; });
    w.SetRecordState(_StopState);
    size_t next = 0;
    LaggedRun run;
    for (const Packet& p : packets) {
        for (; next < 3 && changes[next].at <= p.readAt; ++next) {
            now = changes[next].at;
            w.SetRecordState(changes[next].state);
        }
        now = p.readAt;
        const CPacketRules rules(p.type, Used(true, false, true), p.type == kSourceScreen ? "_VideoSys" : "_AudioMic");
        const int64_t captured = rules.CaptureTime(w, p.pts);
        if (rules.Drops(w, kSelModeFullScreen, captured)) {
            rules.OnDropped(w, p.pts, captured);
            continue;
        }
        if (!rules.AlignFirstPacket(w, p.pts) || !rules.ResolvePause(w, p.pts, captured)) continue;
        if (p.type == kSourceScreen) run.keptScreen.push_back(p.pts - kCaptureStart);
        if (p.type == kSourceMicrophone && p.pts >= kCaptureStart + resume) ++run.keptSoundAfterResume;
    }
    run.paused = w.Clock().PausedTotal();
    return run;
}

}  // namespace

// However late the screen's pictures are read, what was captured before the start or
// inside the pause is dropped, and nothing captured after the start and before the
// pause, or after the resume, is.
TEST_F(PacketRulesTest, PacketsAreJudgedByWhenTheyWereCapturedNotWhenRead) {
    for (double lag : {0.0, 0.3, 0.6}) {
        SCOPED_TRACE(lag);
        auto writer = Open(true, {{kSourceMicrophone, 48000, 1}});
        const LaggedRun run = RunLagged(*writer, CaptureTicks(lag), CaptureTicks(0.02));
        std::vector<int64_t> want;
        for (int64_t t = 0; t < CaptureTicks(5); t += CaptureTicks(0.04))
            if ((t >= CaptureTicks(0.5) && t < CaptureTicks(1.5)) || t >= CaptureTicks(3)) want.push_back(t);
        EXPECT_EQ(run.keptScreen, want);
        EXPECT_NEAR(run.paused, CaptureTicks(1.5), CaptureTicks(0.045)) << "the pause is taken out";
        EXPECT_GT(run.keptSoundAfterResume, 0);
        writer->coPutFun();
    }
}
