// What a recording holds around its start and a pause when the screen device hands its
// pictures over late (as its queue does under load): each picture of the stamped test
// screen shows when it was captured, and is read back from the file.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/capture_clock.h"
#include "tests/engine/recorder_fixture.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/armed_setup.h"

using namespace fixture_devices;

namespace {

// The capture time a picture shows (fixture_devices.h): each block read at its middle.
int64_t ReadStamp(const AVFrame& picture) {
    uint64_t stamp = 0;
    for (int bit = 0; bit < kStampBits; ++bit) {
        double sum = 0;
        int count = 0;
        for (int y = StampBlockTop(bit) + kStampBlockHeight / 4; y < StampBlockTop(bit) + 3 * kStampBlockHeight / 4;
             ++y)
            for (int x = StampBlockLeft(bit) + kStampBlockWidth / 4; x < StampBlockLeft(bit) + 3 * kStampBlockWidth / 4;
                 ++x, ++count)
                sum += picture.data[0][y * picture.linesize[0] + x];
        if (sum / count > 128) stamp |= uint64_t(1) << bit;
    }
    return int64_t(stamp);
}

// When a state change was made: between these two readings of the devices' clock.
struct Moment {
    int64_t from, to;
};

Moment ChangeState(CVistreler& recorder, int32_t state) {
    Moment moment;
    moment.from = CaptureClockNow();
    g_recordeState = state;
    recorder.SetRecordState(state);
    moment.to = CaptureClockNow();
    return moment;
}

constexpr int64_t kInterval = 10000000 / kStampedFramesPerSecond;
// A device that falls behind under load skips slots now and then (three in a row seen
// with every test program running at once); the recorder's faults below lose
// kStampedLagMs (300 ms) at once, a step of at least 340 ms.
constexpr int64_t kGapTolerance = 6 * kInterval;

// No step between successive capture times in [from, to] is longer than the tolerance,
// and the first and the last lie within it of the ends.
void ExpectWhole(const std::vector<int64_t>& stamps, int64_t from, int64_t to, const char* what) {
    std::vector<int64_t> inside;
    for (int64_t s : stamps)
        if (s >= from && s <= to) inside.push_back(s);
    ASSERT_FALSE(inside.empty()) << what;
    EXPECT_LE(inside.front() - from, kGapTolerance) << what << ": its first pictures are kept";
    EXPECT_LE(to - inside.back(), kGapTolerance) << what << ": its last pictures are kept";
    for (size_t i = 1; i < inside.size(); ++i)
        EXPECT_LE(inside[i] - inside[i - 1], kGapTolerance) << what << ": picture " << i;
}

}  // namespace

// The screen hands over each picture kStampedLagMs after taking it: nothing captured
// before the start or inside the pause is in the file, and nothing captured after
// the start and before the pause, or after the resume, is missing.
TEST_F(RecorderTest, NothingFromBeforeTheStartOrInsideAPauseReachesTheFile) {
    const RECT area = {0, 0, kStampedWidth, kStampedHeight};
    auto recorder = MakeRecorder();
    g_recordSources = kSourceScreen;
    g_userSelMode = kSelModeFullScreen;
    g_rcSnapwick = area;
    recorder->SetRecordRect(area.left, area.top, area.right, area.bottom);
    ASSERT_TRUE(recorder->init(ArmedSetup(kSelModeFullScreen, area, {kSourceScreen}, kStampedScreenName)));
    recorder->Start();
    Sleep(kCountdownMs);  // pictures queue up in the device before the start
    const Moment start = ChangeState(*recorder, _RecordingState);
    Sleep(1500);
    const Moment pause = ChangeState(*recorder, _PauseState);
    Sleep(1000);
    const Moment resume = ChangeState(*recorder, _RecordingState);
    Sleep(1500 + kStampedLagMs);
    const int64_t stop = CaptureClockNow();
    Stop(*recorder);

    std::vector<int64_t> stamps;
    ForEachPicture(recorder->FinishedPath(), [&](double, const AVFrame& picture) {
        ASSERT_EQ(picture.width, kStampedWidth);
        stamps.push_back(ReadStamp(picture));
    });
    ASSERT_GT(stamps.size(), 50u);
    EXPECT_TRUE(std::is_sorted(stamps.begin(), stamps.end())) << "stamps read back in order";
    EXPECT_GE(*std::min_element(stamps.begin(), stamps.end()), start.from) << "nothing from before the start";
    for (int64_t s : stamps) EXPECT_FALSE(s >= pause.to && s < resume.from) << "nothing from inside the pause: " << s;
    ExpectWhole(stamps, start.to, pause.from, "from the start to the pause");
    // What was still queued in the device at the stop is not read: the end is left out.
    ExpectWhole(stamps, resume.to, stop - int64_t(kStampedLagMs + 200) * 10000, "from the resume on");
}
