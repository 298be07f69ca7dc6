// What the window does with the notices of files made whole after a split and a
// stop: it never waits for a copy.
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

#include "app/lists/file_lists.h"
#include "common/auto_stop_options.h"
#include "common/record_globals.h"
#include "engine/vistreler.h"
#include "tests/app/recording/noise_window.h"
#include "tests/app/recording/recording_fixture.h"
#include "tests/engine/writer_harness.h"

namespace {

// Polls without handling any message of the window.
bool WaitWithoutMessages(const std::function<bool()>& done) {
    for (DWORD start = GetTickCount(); GetTickCount() - start < 30000; Sleep(20))
        if (done()) return true;
    return done();
}

}  // namespace

// A part's copy ends and its notice (no other file waits) is still queued when the
// user stops: the notice comes while the final part is being copied, and the window
// handles it at once; the recorder goes once its final part is whole.
TEST_F(RecordingTest, AStaleLastFileNoticeNeverMakesTheWindowWaitForACopy) {
    Configure([](SettingRecord& s) {
        s.Division = true;
        s.Check_division = 1;
        s.Division_size = 1;  // MiB
    });
    NoiseWindow noise({100, 100, 1180, 700});
    ChooseFullScreen(false);
    frame->OnClickStartRecord();
    ASSERT_TRUE(WaitUntilRecording());
    ASSERT_TRUE(WaitFor([this] { return Recordings().size() >= 2; }, 60000)) << "a second part begins";
    const std::wstring firstPart = Recordings().front();
    const uint64_t written = frame->Recorder()->m_nSaveFileSize;
    ASSERT_TRUE(WaitWithoutMessages([written] {
        return frame->Recorder()->FilesFinished() && frame->Recorder()->m_nSaveFileSize > written + 200000;
    })) << "the first part is whole, its notice waits in the queue, and the next part grows";
    FileFaults faults;
    faults.HoldWrites(L".mp4.finishing");  // the final part's copy is held up, as by a slow disk
    frame->onStopRecord();
    ASSERT_TRUE(WaitWithoutMessages([&] { return faults.Holding(); })) << "the final part is being copied";
    std::atomic<bool> done{false}, releasedByWatchdog{false};
    std::thread watchdog([&] {
        for (DWORD start = GetTickCount(); !done && GetTickCount() - start < 60000;) Sleep(50);
        if (done) return;
        releasedByWatchdog = true;  // the window waited for the copy
        faults.Release();
    });
    EXPECT_TRUE(WaitFor([&] { return frame->FileLists()->Videos().count(firstPart) == 1; }))
        << "the first part's notice is handled";
    EXPECT_FALSE(releasedByWatchdog) << "without waiting for the final part's copy";
    EXPECT_TRUE(frame->FilesBeingFinished());
    done = true;
    watchdog.join();
    faults.Release();
    EXPECT_TRUE(WaitForFinishedFiles()) << "the recorder goes once its final part is whole";
}

// "关机" after an automatic stop waits for the copy of the last part: the machine goes
// down once the recording is whole, not while it is being copied.
TEST_F(RecordingTest, AShutdownAfterTheAutomaticStopWaitsForTheLastCopy) {
    AutoStopOptions options;
    options.enabled = true;
    options.byTime = true;
    options.seconds = 2;
    options.action = L"关机";
    frame->ProgressBoard().SetAutoStopOptions(options);
    FileFaults faults;
    faults.HoldWrites(L".mp4.finishing");  // a long copy
    ChooseFullScreen(false);
    frame->OnClickStartRecord();
    ASSERT_TRUE(WaitFor([] { return g_recordeState == _StopState && !frame->IsRecordingUnderWay(); }, 30000))
        << "stopped by itself";
    ASSERT_TRUE(WaitFor([&] { return faults.Holding(); })) << "the last part is being copied";
    EXPECT_EQ(power.shutdowns, 0) << "not while the copy runs";
    faults.Release();
    ASSERT_TRUE(WaitForFinishedFiles());
    EXPECT_EQ(power.shutdowns, 1) << "once it is whole";
    power.shutdowns = 0;
}
