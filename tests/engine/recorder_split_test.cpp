// Splits through the recorder controller from real devices: what the split holds
// the capture for, the names and contents of the parts it leaves, and the parts
// read back as a whole: together they hold what was recorded, each going on where
// the one before it stopped. Those pictures are placed on the screen device's own
// clock (the writer keeps each part's first picture on it), so the load of the
// machine does not enter the measure.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "common/text_convert.h"
#include "tests/engine/recorder_fixture.h"

namespace {

// FFmpeg's DirectShow input stamps its packets in 100 ns units.
constexpr double kDeviceTicksPerSecond = 1e7;
constexpr double kFrameSeconds = 1.0 / 25;  // the device's pace and the encoder's rate
// How far a part's first picture may lie after the last picture of the part before.
constexpr double kLongestStepAtASplit = 0.1;

// One part: the device times of its pictures, and its length as a player shows it.
struct PartPictures {
    std::vector<double> times;
    double seconds = 0;
};

// The longest step between pictures that the device made itself within `count`
// pictures before the end of `before` and after the start of `after`: a loaded
// machine makes the screen device skip the slots it could not grab in time.
double DevicesStepAround(const PartPictures& before, const PartPictures& after, size_t count) {
    double longest = kFrameSeconds;
    const std::vector<double>& a = before.times;
    for (size_t i = a.size() > count ? a.size() - count : 1; i < a.size(); ++i)
        longest = std::max(longest, a[i] - a[i - 1]);
    const std::vector<double>& b = after.times;
    for (size_t i = 1; i < b.size() && i <= count; ++i) longest = std::max(longest, b[i] - b[i - 1]);
    return longest;
}

// Two splits while the screen and the microphone record: no picture the screen
// delivered is dropped for a split, and on the device's clock each part begins one
// picture after the last one ended (a step no longer than the device itself made
// around the split, when it skipped slots under load), so the parts together hold
// the recorded time to within one frame.
TEST_F(RecorderTest, SplitPartsTogetherHoldTheRecordedTimeAndFollowOnWithoutAGap) {
    UseSettings(L"MP4", true);
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {true, false, true}));
    const CSaveVideoFileThread& writer = *recorder->Writer();
    const CGetVideoThread& screen = *recorder->ScreenThread();
    std::vector<std::wstring> parts;
    std::vector<int64_t> starts;  // each part's first picture, on the device's clock
    auto partBegun = [&] { return writer.FirstPacketTime() > 0; };
    StartRecording(*recorder, 0);
    ASSERT_TRUE(WaitFor(partBegun)) << "the first part recorded";
    // Pictures read but not handed on: those of the countdown so far.
    const int64_t droppedBefore = screen.PacketsRead() - screen.PacketsHandedOn();
    Record(*recorder, 1.5);
    for (int split = 0; split < 2; ++split) {
        parts.push_back(writer.CurrentFile());
        starts.push_back(writer.FirstPacketTime());
        ASSERT_EQ(recorder->SplitFile(), SplitOutcome::kSplit);
        ASSERT_TRUE(WaitFor(partBegun)) << "part " << split + 2 << " recorded";
        Record(*recorder, 1.5);
    }
    parts.push_back(writer.CurrentFile());
    starts.push_back(writer.FirstPacketTime());
    // One picture may be on its way between the read and the hand-over at either count.
    EXPECT_LE(screen.PacketsRead() - screen.PacketsHandedOn() - droppedBefore, 1)
        << "no picture the screen delivered while recording was dropped";
    Stop(*recorder);

    std::vector<PartPictures> pictures;
    size_t written = 0;
    for (size_t i = 0; i < parts.size(); ++i) {
        SCOPED_TRACE(WideToUtf8(parts[i]));
        const ProbedFile file = ProbeFile(parts[i]);
        const ProbedStream* video = file.Find(AVMEDIA_TYPE_VIDEO);
        ASSERT_TRUE(video && !video->pts.empty());
        PartPictures part;
        for (int64_t pts : video->pts)
            part.times.push_back(starts[i] / kDeviceTicksPerSecond + pts * av_q2d(video->timeBase));
        part.seconds = video->Seconds();
        pictures.push_back(part);
        written += video->pts.size();
    }
    EXPECT_EQ(int64_t(written), screen.PacketsHandedOn()) << "every picture handed on is in a part";

    double together = 0, allowance = 0;
    for (size_t i = 0; i < pictures.size(); ++i) {
        together += pictures[i].seconds;
        if (i == 0) continue;
        const double step = pictures[i].times.front() - pictures[i - 1].times.back();
        const double devices = DevicesStepAround(pictures[i - 1], pictures[i], 10);
        EXPECT_GT(step, 0) << "part " << i + 1 << " begins after part " << i << " ends";
        EXPECT_LE(step, std::max(kLongestStepAtASplit, devices) + 1e-6)
            << "part " << i + 1 << "'s first picture follows part " << i << "'s last";
        allowance += devices - kFrameSeconds;  // slots the device skipped near the split
    }
    const double recorded = pictures.back().times.back() + kFrameSeconds - pictures.front().times.front();
    EXPECT_NEAR(together, recorded, kFrameSeconds + allowance + 1e-6) << "the parts together hold the recorded time";
}

}  // namespace

// A split closes the part and opens the next one under the capture gate, but waits
// for the disk only after it: while the disk takes its time with the part just
// closed (and the flush thread's sync of it), pictures go on into the next part.
TEST_F(RecorderTest, ASplitDoesNotHoldTheCaptureWhileThePartGoesToTheDisk) {
    UseSettings(L"MP4", true);
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {true, false, false}));
    StartRecording(*recorder, 1.5);
    FileFaults faults;
    faults.HoldSyncs(L"Part 1.mp4");  // a disk that is slow to take the first part
    std::atomic<SplitOutcome> outcome{SplitOutcome::kSkipped};
    std::thread split([&] { outcome = recorder->SplitFile(); });
    const bool holding = WaitFor([&] { return faults.SyncHolding(); });
    EXPECT_TRUE(holding) << "the first part is on its way to the disk";
    if (holding) {
        const uint64_t written = recorder->m_nSaveFileSize;
        EXPECT_TRUE(WaitFor([&] { return recorder->m_nSaveFileSize > written + 2000; }))
            << "the capture goes on meanwhile";
        EXPECT_TRUE(faults.SyncHolding());
    }
    faults.Release();
    split.join();  // before any return: a thread left joinable ends the whole program
    ASSERT_TRUE(holding);
    EXPECT_EQ(outcome, SplitOutcome::kSplit);
    Stop(*recorder);
    EXPECT_EQ(VideoList().size(), 2u);
}
