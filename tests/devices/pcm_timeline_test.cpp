// The PCM time line: exact stamps.
#include "devices/dshow/pcm_timeline.h"

#include <gtest/gtest.h>

namespace {

TEST(PcmTimeline, StampsAreExactFrameTimes) {
    PcmTimeline line(44100);
    line.Restart(5);
    EXPECT_EQ(line.TimeOfFrame(0), 5);
    EXPECT_EQ(line.TimeOfFrame(441), 5 + 100000);
    EXPECT_EQ(line.TimeOfFrame(44100), 5 + 10000000);
    // A day of frames: no overflow, no drift.
    EXPECT_EQ(line.TimeOfFrame(uint64_t(44100) * 86400), 5 + int64_t(864000000000));
    EXPECT_EQ(line.FramesUntil(5 + 10000000), 44100u);
    line.Advance(44100);
    EXPECT_EQ(line.End(), 5 + 10000000);
    EXPECT_EQ(line.FramesUntil(5 + 10000000), 0u);
    EXPECT_EQ(line.FramesUntil(5), 0u);  // already past
}

}  // namespace
