// A display change as Windows tells it (WM_DISPLAYCHANGE to the top-level
// windows; Wine sends none when the X screen changes, so the test sends it and
// plays the new desktop through the monitor reader): the main window reads the
// monitors again, and full screen, the monitor menu and a chosen monitor follow.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "app/display_change.h"
#include "common/record_globals.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/app/frame/main_window_fixture.h"
#include "tests/ui/ui_test_support.h"

using namespace frame_test;

namespace {

// The desktop the fake reader reports: the primary, and a second monitor when
// secondLeft is not INT_MIN.
int g_secondLeft = 0;
constexpr int kNoSecond = INT32_MIN;

bool FakeMonitors(std::vector<MonitorInfo>& list, RECT& unionRect) {
    MonitorInfo primary;
    primary.width = 1280;
    primary.height = 800;
    primary.device = L"\\\\.\\DISPLAY1";
    primary.primary = true;
    AppendMonitorRecord(list, primary);
    if (g_secondLeft != kNoSecond) {
        MonitorInfo second;
        second.width = 1024;
        second.height = 768;
        second.x = g_secondLeft;
        second.device = L"\\\\.\\DISPLAY2";
        AppendMonitorRecord(list, second);
    }
    unionRect = MonitorUnionRect(list);
    return true;
}

void SendDisplayChange(HWND window) { SendMessageW(window, WM_DISPLAYCHANGE, 32, MAKELPARAM(1280, 800)); }

}  // namespace

TEST_F(MainWindowTest, ADisplayChangeIsReadAndFullScreenAndTheMonitorMenuFollow) {
    SetMonitorReader(FakeMonitors);
    g_secondLeft = 1280;  // plugged in at the right
    SendDisplayChange(Hwnd());
    ASSERT_EQ(frame->Monitors().size(), 2u);
    const RECT both = {0, 0, 2304, 800};
    EXPECT_TRUE(EqualRect(&frame->MonitorUnion(), &both)) << RectText(frame->MonitorUnion());
    frame->OpenMonitorMenu();
    EXPECT_NE(frame->MonitorMenu(), nullptr) << "two monitors: the menu lists them";
    if (frame->MonitorMenu()) frame->MonitorMenu()->Close();
    ui_test::Pump(50);

    frame->ChooseMonitor(L"显示器 2");
    const RECT right = {1280, 0, 2304, 768};
    EXPECT_TRUE(EqualRect(&g_rcSnapwick, &right)) << RectText(g_rcSnapwick);
    g_secondLeft = -1024;  // moved to the left in the display settings
    SendDisplayChange(Hwnd());
    const RECT left = {-1024, 0, 0, 768};
    EXPECT_TRUE(EqualRect(&g_rcSnapwick, &left)) << "the chosen monitor is followed: " << RectText(g_rcSnapwick);

    // Unplugged while recording: the recording keeps its area, and the user is told.
    std::atomic<bool> stop{false}, tipSeen{false};
    std::thread closer([&] {  // the tip is modal: closed as soon as it shows
        while (!stop) {
            HWND tip = FindWindowW(L"MsgTipWnd", L"RecordTipDialog");
            if (tip && IsWindowVisible(tip)) {
                tipSeen = true;
                PostMessageW(tip, WM_CLOSE, 1, 0);
            }
            Sleep(20);
        }
    });
    g_recordeState = _RecordingState;
    g_secondLeft = kNoSecond;
    SendDisplayChange(Hwnd());
    g_recordeState = _StopState;
    stop = true;
    closer.join();
    EXPECT_TRUE(tipSeen.load()) << "the screen changed while recording";
    EXPECT_EQ(frame->Monitors().size(), 1u);
    const RECT one = {0, 0, 1280, 800};
    EXPECT_TRUE(EqualRect(&frame->MonitorUnion(), &one)) << "the next recording takes the new desktop";
    const RECT fullScreen = frame->FullScreenArea();
    EXPECT_TRUE(EqualRect(&fullScreen, &one)) << "the chosen monitor is gone: the whole desktop";

    SetMonitorReader(nullptr);
    SendDisplayChange(Hwnd());  // the test display again
    ui_test::Pump(50);
}
