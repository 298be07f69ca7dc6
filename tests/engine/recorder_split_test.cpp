// Splits through the recorder controller from real devices: what the split holds
// the capture for, and the names and contents of the parts it leaves.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "common/text_convert.h"
#include "tests/engine/recorder_fixture.h"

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
    ASSERT_TRUE(WaitFor([&] { return faults.SyncHolding(); })) << "the first part is on its way to the disk";
    const uint64_t written = recorder->m_nSaveFileSize;
    EXPECT_TRUE(WaitFor([&] { return recorder->m_nSaveFileSize > written + 2000; })) << "the capture goes on meanwhile";
    EXPECT_TRUE(faults.SyncHolding());
    faults.Release();
    split.join();
    EXPECT_EQ(outcome, SplitOutcome::kSplit);
    Stop(*recorder);
    EXPECT_EQ(VideoList().size(), 2u);
}
