// The writer's clock on its own: where a pause starts, how it is resolved, what a file's
// first packet resets, and the first sound frames aligned to the reference.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/writer_clock.h"
#include "tests/engine/writer_harness.h"

namespace {

// Every clock test puts its first packet or reference here, so the times in the cases are small
// offsets from it.
constexpr int64_t kFirst = kCaptureStart;

// NotePausedPts keeps the first paused pts of each used source. PauseStart stays 0 until every
// used source has one, and then it is the latest of them. For example, microphone 120 then 130,
// then system sound 110, gives max(120, 110) = 120. In the first case a note after the start
// answers false, and so does the camera. A note from an unused source answers true but never
// counts.
TEST(WriterClock, PauseStartsAtTheLatestFirstPausedPacketOfTheUsedSources) {
    struct Note {
        int32_t type;
        int64_t pts;
        bool noted;          // what NotePausedPts answers
        int64_t startAfter;  // the pause start after this note
    };
    struct Case {
        const char* what;
        bool screen, sys, mic;
        std::vector<Note> notes;
    } cases[] = {
        {"screen alone", true, false, false, {{kSourceScreen, 100, true, 100}, {kSourceScreen, 140, false, 100}}},
        {"screen and system sound",
         true,
         true,
         false,
         {{kSourceScreen, 100, true, 0}, {kSourceScreen, 120, true, 0}, {kSourceSystemSound, 150, true, 150}}},
        {"a source's first paused packet is kept",
         false,
         true,
         true,
         {{kSourceMicrophone, 120, true, 0}, {kSourceMicrophone, 130, true, 0}, {kSourceSystemSound, 110, true, 120}}},
        {"all three",
         true,
         true,
         true,
         {{kSourceScreen, 100, true, 0}, {kSourceSystemSound, 140, true, 0}, {kSourceMicrophone, 130, true, 140}}},
        {"an unused source counts for nothing",
         false,
         false,
         true,
         {{kSourceSystemSound, 90, true, 0}, {kSourceMicrophone, 100, true, 100}}},
        {"the camera has no slot",
         true,
         false,
         false,
         {{kSourceCamera, 100, false, 0}, {kSourceScreen, 110, true, 110}}},
    };
    for (const Case& c : cases) {
        CWriterClock clock;
        for (const Note& n : c.notes) {
            EXPECT_EQ(clock.NotePausedPts(n.type, n.pts, Used(c.screen, c.sys, c.mic)), n.noted)
                << c.what << " " << n.pts;
            EXPECT_EQ(clock.PauseStart(), n.startAfter) << c.what << " " << n.pts;
        }
    }
}

// A second note from the same source leaves its first paused pts alone. A source never noted, and
// the camera, read 0.
TEST(WriterClock, FirstPausedPtsIsNotedOncePerSource) {
    CWriterClock clock;
    clock.NotePausedPts(kSourceMicrophone, 300, Used(true, false, true));
    clock.NotePausedPts(kSourceMicrophone, 310, Used(true, false, true));
    EXPECT_EQ(clock.FirstPausedPts(kSourceMicrophone), 300);
    EXPECT_EQ(clock.FirstPausedPts(kSourceScreen), 0);
    EXPECT_EQ(clock.FirstPausedPts(kSourceCamera), 0);
}

// Each round first aligns both sound sources, then notes and resolves a pause. Resolving must add
// to - from to the total, clear the pause, move the reference to the resolve time and re-arm
// alignment for the sound sources it is given. The pauses of 2000 and 500 ticks give 2500, so
// RelativePts(kFirst + 6000) is 3500.
TEST(WriterClock, ResolvedPausesAddUpAndMoveTheAlignmentReference) {
    CWriterClock clock;
    clock.SetFirstPacket(kFirst, Used(false, true, true));
    struct Pause {
        int64_t from, to;
    } pauses[] = {{kFirst + 1000, kFirst + 3000}, {kFirst + 5000, kFirst + 5500}};
    int64_t total = 0;
    for (const Pause& p : pauses) {
        for (int32_t type : {kSourceSystemSound, kSourceMicrophone}) {  // both aligned since the last reference
            int64_t framePts = p.from;
            clock.TakeFirstAlignment(type, false, &framePts, 44100, kCaptureTimeBase);
        }
        ASSERT_FALSE(clock.NeedsAlignment(kSourceMicrophone));
        // Only the screen is passed as used, so this single note sets the pause start to p.from at
        // once.
        ASSERT_TRUE(clock.NotePausedPts(kSourceScreen, p.from, Used(true, false, false)));
        clock.ResolvePause(p.to, p.to, Used(false, true, true));
        total += p.to - p.from;
        EXPECT_EQ(clock.PausedTotal(), total);
        EXPECT_EQ(clock.PauseStart(), 0);
        EXPECT_EQ(clock.FirstPausedPts(kSourceScreen), 0);
        EXPECT_EQ(clock.AlignmentReference(), p.to);
        EXPECT_TRUE(clock.NeedsAlignment(kSourceSystemSound));
        EXPECT_TRUE(clock.NeedsAlignment(kSourceMicrophone));
        // Both the first packet and the whole paused total come off: 3000 - 2000 = 1000 after the
        // first resolve, and 5500 - 2500 = 3000 after the second.
        EXPECT_EQ(clock.RelativePts(p.to), p.to - kFirst - total);
    }
    EXPECT_EQ(clock.RelativePts(kFirst + 6000), 6000 - total);
    clock.ResolvePause(kFirst + 7000, kFirst + 7000, Used(false, true, true));  // no pause noted: nothing changes
    EXPECT_EQ(clock.PausedTotal(), total);
    EXPECT_EQ(clock.AlignmentReference(), kFirst + 5500);
}

// SetFirstPacket drops the earlier pause and makes the first packet the reference. It arms only
// the sound sources in its set, so the microphone, left out here, needs no alignment.
TEST(WriterClock, FirstPacketForgetsAPauseNotedBeforeIt) {
    CWriterClock clock;
    clock.NotePausedPts(kSourceSystemSound, 200, Used(false, true, false));
    ASSERT_EQ(clock.PauseStart(), 200);
    clock.SetFirstPacket(kFirst, Used(false, true, false));
    EXPECT_EQ(clock.FirstPacketTime(), kFirst);
    EXPECT_EQ(clock.PauseStart(), 0);
    EXPECT_EQ(clock.FirstPausedPts(kSourceSystemSound), 0);
    EXPECT_EQ(clock.AlignmentReference(), kFirst);
    EXPECT_TRUE(clock.NeedsAlignment(kSourceSystemSound));
    EXPECT_FALSE(clock.NeedsAlignment(kSourceMicrophone));
    EXPECT_EQ(clock.RelativePts(kFirst + 400), 400);
}

// TakeFirstAlignment, when due, moves the frame's pts back to the reference and keeps the offset
// as pending samples: seconds times rate, positive when late and negative when early. So 0.010 s
// at 44100 Hz gives 441, 0.020 s gives 882, and 0.010 s at 48000 Hz gives 480. In these cases it
// is taken only when the caller's own flag is set. With singleSource both flags clear; otherwise
// only the caller's flag clears.
TEST(WriterClock, FirstSoundFrameTakesItsAlignmentFromTheReference) {
    struct Case {
        const char* what;
        bool sysFlag, micFlag;  // as InAli sets them
        int32_t type;
        bool singleSource;
        double offset;  // seconds of the frame after the reference
        int rate;
        bool taken;
        int64_t pending;
        bool sysAfter, micAfter;
    } cases[] = {
        {"microphone 10 ms late", true, true, kSourceMicrophone, false, +0.010, 44100, true, 441, true, false},
        {"microphone 10 ms early", true, true, kSourceMicrophone, false, -0.010, 44100, true, -441, true, false},
        {"system sound of two", true, true, kSourceSystemSound, false, +0.020, 44100, true, 882, false, true},
        {"own flag clear", false, true, kSourceSystemSound, false, +0.010, 44100, false, 0, false, true},
        {"one source clears both", true, true, kSourceSystemSound, true, +0.010, 48000, true, 480, false, false},
        {"one source, the other's flag", false, true, kSourceMicrophone, true, +0.010, 48000, true, 480, false, false},
        {"nothing due", false, false, kSourceMicrophone, true, +0.010, 48000, false, 0, false, false},
    };
    for (const Case& c : cases) {
        CWriterClock clock;
        clock.InAli(kFirst, Used(false, c.sysFlag, c.micFlag));
        const int64_t framePts = kFirst + CaptureTicks(c.offset);
        int64_t pts = framePts;
        EXPECT_EQ(clock.TakeFirstAlignment(c.type, c.singleSource, &pts, c.rate, kCaptureTimeBase), c.taken) << c.what;
        EXPECT_EQ(pts, c.taken ? kFirst : framePts) << c.what;
        EXPECT_EQ(clock.PendingAlignment(c.type), c.pending) << c.what;
        EXPECT_EQ(clock.NeedsAlignment(kSourceSystemSound), c.sysAfter) << c.what;
        EXPECT_EQ(clock.NeedsAlignment(kSourceMicrophone), c.micAfter) << c.what;
        // The first call may have moved pts, so it is reset before the second call, which must
        // refuse.
        pts = framePts;
        EXPECT_FALSE(clock.TakeFirstAlignment(c.type, c.singleSource, &pts, c.rate, kCaptureTimeBase))
            << c.what << ": a source aligns once per reference";
    }
}

// Samples of a stereo S16 frame written to the queue.
void Queue(CSoundQueue& queue, int samples) {
    AVFrame* frame = MakeTone(44100, 2, AV_SAMPLE_FMT_S16, samples, 0, 1000, 0.25);
    // An ASSERT in a void helper returns from the helper only; the failure still marks the test.
    ASSERT_GE(queue.Write(frame), 0);
    av_frame_free(&frame);
}

// The first packet comes 2000 ticks before kFirst and 1500 of them are paused, so the aligned head
// time is 500. A pending of +441 pads 100 queued samples to 541, and -441 cuts 1024 down to 583. A
// queue of only 200 loses all of them and keeps -241, which the next call cuts from 300 new
// samples, leaving 59. With no offset AlignQueue answers false and touches nothing.
TEST(WriterClock, QueueHeadIsPaddedOrCutToTheReference) {
    struct Case {
        double offset;  // the first frame's, after the reference
        int queued;
        bool aligned;
        int sizeAfter;
        int64_t pendingAfter;  // what a short queue could not give up yet
    } cases[] = {
        {+0.010, 100, true, 541, 0},
        {-0.010, 1024, true, 583, 0},
        {-0.010, 200, true, 0, -241},
        {0, 300, false, 300, 0},
    };
    for (const Case& c : cases) {
        const std::string what = std::to_string(c.offset) + " " + std::to_string(c.queued);
        CWriterClock clock;
        clock.SetFirstPacket(kFirst - 2000, Used(false, false, true));
        // The microphone is the only used source, so this note alone sets the pause start.
        ASSERT_TRUE(clock.NotePausedPts(kSourceMicrophone, kFirst - 1500, Used(false, false, true)));
        clock.ResolvePause(kFirst, kFirst, Used(false, false, true));  // 1500 paused; the reference is now kFirst
        int64_t pts = kFirst + CaptureTicks(c.offset);
        clock.TakeFirstAlignment(kSourceMicrophone, false, &pts, 44100, kCaptureTimeBase);
        CSoundQueue queue;
        ASSERT_TRUE(queue.Alloc(2));
        Queue(queue, c.queued);
        int64_t head = -1;
        EXPECT_EQ(clock.AlignQueue(kSourceMicrophone, queue, &head), c.aligned) << what;
        EXPECT_EQ(queue.Size(), c.sizeAfter) << what;
        EXPECT_EQ(clock.PendingAlignment(kSourceMicrophone), c.pendingAfter) << what;
        EXPECT_EQ(head, c.aligned ? 500 : -1) << what;  // kFirst less the first packet and the pause
        // Only a short queue that still owes samples goes on to the second frame.
        if (c.pendingAfter == 0) continue;
        Queue(queue, 300);  // the rest of the cut comes out of the next frame
        EXPECT_TRUE(clock.AlignQueue(kSourceMicrophone, queue));
        EXPECT_EQ(queue.Size(), 300 + c.pendingAfter) << what;
        EXPECT_EQ(clock.PendingAlignment(kSourceMicrophone), 0) << what;
    }
}

// These three calls are the ones SplitAsTheController makes, in the same order. Together they must
// clear the first packet time, the paused total, the reference, both flags and the pending
// samples. The paused total is 780 here: a start at 120, which is the later of the two notes,
// resolved at 900.
TEST(WriterClock, SplitResetLeavesNoPauseOrAlignmentBehind) {
    CWriterClock clock;
    clock.SetFirstPacket(kFirst, Used(false, true, true));
    clock.NotePausedPts(kSourceSystemSound, kFirst + 100, Used(false, true, true));
    clock.NotePausedPts(kSourceMicrophone, kFirst + 120, Used(false, true, true));
    clock.ResolvePause(kFirst + 900, kFirst + 900, Used(false, true, true));
    int64_t pts = kFirst + 1000;
    clock.TakeFirstAlignment(kSourceSystemSound, false, &pts, 44100, kCaptureTimeBase);
    clock._wfi_fip_up2(0);
    clock.RPaPar();
    clock.ResetAlignment();
    EXPECT_EQ(clock.FirstPacketTime(), 0);
    EXPECT_EQ(clock.PausedTotal(), 0);
    EXPECT_EQ(clock.AlignmentReference(), 0);
    EXPECT_FALSE(clock.NeedsAlignment(kSourceSystemSound));
    EXPECT_FALSE(clock.NeedsAlignment(kSourceMicrophone));
    EXPECT_EQ(clock.PendingAlignment(kSourceSystemSound), 0);
    // With the first packet and the total both at 0, RelativePts returns its argument unchanged.
    EXPECT_EQ(clock.RelativePts(kFirst), kFirst);
}

}  // namespace
