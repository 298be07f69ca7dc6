// The main window and its overlays on a display at 150 % as Windows shows it to
// a thread that is not per-monitor DPI aware: the monitors are fed as such a
// thread reads them (GetMonitorInfo gives 1280 x 720 logical, a per-monitor-aware
// context 1920 x 1080 physical), so the program places its windows in logical
// coordinates, while the mouse hook's points (MSLLHOOKSTRUCT.pt is documented
// per-monitor aware) and what is recorded are physical. The recorded area, the
// region frame, the toolbar, the spotlight and the drawing board must agree.
// Under Wine the windows are simply where the logical coordinates put them.
#include <gtest/gtest.h>

#include <cstdlib>

#include "app/recording_ui/toolbar_placement.h"
#include "app/startup.h"
#include "app/vistrel_frame.h"
#include "common/monitor_list.h"
#include "common/record_globals.h"
#include "common/screen_space.h"
#include "engine/capture_screen_crop.h"
#include "overlay/draw/draw_board_wnd.h"
#include "overlay/region/sel_area_ui.h"
#include "overlay/region/sel_area_wnd.h"
#include "overlay/spotlight/spotlight_wnd.h"
#include "shell/custom_messages.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/support/record_globals_reset.h"
#include "tests/ui/ui_test_support.h"

using namespace frame_test;

namespace {

const RECT kPhysicalScreen = {0, 0, 1920, 1080};
const RECT kLogicalScreen = {0, 0, 1280, 720};
const RECT kPresetArea = {320, 180, 1600, 900};  // "1280x720" centred, physical

bool At150Percent(std::vector<MonitorAnswer>& answers) {
    MonitorAnswer m;
    m.monitor = MonitorFromPoint({0, 0}, MONITOR_DEFAULTTOPRIMARY);
    m.device = L"\\\\.\\DISPLAY1";
    m.primary = true;
    m.logical = kLogicalScreen;
    m.physical = kPhysicalScreen;
    answers.push_back(m);
    return true;
}

bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

// Each edge within the scale's rounding (half a logical pixel: one physical).
bool Within1(const RECT& a, const RECT& b) {
    return std::abs(a.left - b.left) <= 1 && std::abs(a.top - b.top) <= 1 && std::abs(a.right - b.right) <= 1 &&
           std::abs(a.bottom - b.bottom) <= 1;
}

class ScaledDisplayTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        EnsureProgramSkin();
        RemoveIniFiles();
        testing_support::ResetRecordGlobals();
        previousSource = SetMonitorSource(At150Percent);
        frame = new CVistrelFrame();
        created = CreateMainWindow(*frame);
    }
    static void TearDownTestSuite() {
        DestroyWindow(frame->GetHWND());
        MSG msg;
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
        delete frame;
        frame = nullptr;
        SetMonitorSource(previousSource);
        SetCurrentScreenSpace(ScreenSpace());
        RemoveIniFiles();
        testing_support::ResetRecordGlobals();
    }
    void SetUp() override {
        ASSERT_TRUE(created);
        testing_support::ResetRecordGlobals();
    }
    HWND Hwnd() const { return frame->GetHWND(); }

    // The region frame showing the area (physical), and the window object.
    static CSelAreaWnd* ShowArea(const RECT& area) {
        frame->SelectRegionMode();
        g_rcSnapwick = area;
        SendMessageW(frame->GetHWND(), WM_APPLY_RECORD_AREA, 0, 0);
        HWND region = FindWindowW(L"selarea_wnd", nullptr);
        EXPECT_TRUE(ui_test::PumpUntil([&] { return IsWindowVisible(region) != FALSE; }));
        ui_test::Pump(100);  // the dashes are placed after the frame's first paint
        return static_cast<CSelAreaWnd*>(WindowObject(region));
    }
    // What the frame's outline encloses, in physical pixels: the outline runs on
    // the pixels around it.
    static RECT PaintedArea(CSelAreaWnd* region) {
        auto* control = static_cast<CSelAreaUI*>(region->FindControl(L"desktopselarea"));
        const RECT outline = control->GetSelRect();
        RECT painted = {outline.left + 1, outline.top + 1, outline.right, outline.bottom};
        const RECT window = WindowRect(region->GetHWND());
        OffsetRect(&painted, window.left, window.top);
        return ToPhysicalRect(painted);
    }

    static CVistrelFrame* frame;
    static bool created;
    static MonitorSource previousSource;
};

CVistrelFrame* ScaledDisplayTest::frame = nullptr;
bool ScaledDisplayTest::created = false;
MonitorSource ScaledDisplayTest::previousSource = nullptr;

}  // namespace

TEST_F(ScaledDisplayTest, APresetIsItsSizeInPhysicalPixelsAndTheFrameOutlinesIt) {
    EXPECT_TRUE(Same(frame->MonitorUnion(), kPhysicalScreen)) << RectText(frame->MonitorUnion());
    g_rcSnapwick = frame->PresetRect(L"1280x720");
    EXPECT_TRUE(Same(g_rcSnapwick, kPresetArea)) << RectText(g_rcSnapwick);
    const RECT crop = CropForArea(g_rcSnapwick, frame->MonitorUnion());
    EXPECT_EQ(crop.right - crop.left, 1280) << "what the recorder cuts from the screen device's picture";
    EXPECT_EQ(crop.bottom - crop.top, 720);

    CSelAreaWnd* region = ShowArea(kPresetArea);
    ASSERT_NE(region, nullptr);
    EXPECT_TRUE(Same(WindowRect(region->GetHWND()), kLogicalScreen))
        << "over the whole screen where the thread places windows: " << RectText(WindowRect(region->GetHWND()));
    EXPECT_TRUE(Same(region->GetSelRect(), kPresetArea));
    EXPECT_TRUE(Within1(PaintedArea(region), kPresetArea)) << RectText(PaintedArea(region));
    // The dashes on the (logical) pixels just outside the area.
    const RECT area = ToLogicalRect(kPresetArea);
    const RECT top = region->DashLine(kDashTop).GetBounds();
    const RECT left = region->DashLine(kDashLeft).GetBounds();
    const RECT right = region->DashLine(kDashRight).GetBounds();
    EXPECT_EQ(top.bottom, area.top) << RectText(top);
    EXPECT_EQ(left.right, area.left) << RectText(left);
    EXPECT_EQ(right.left, area.right) << RectText(right);
    EXPECT_EQ(top.right, area.right + 1) << "the dashes run the whole side";

    frame->SelectFullScreen();
    EXPECT_TRUE(Same(g_rcSnapwick, kPhysicalScreen)) << RectText(g_rcSnapwick);
}

TEST_F(ScaledDisplayTest, TheHookDragsTheAreaByItsPhysicalPoints) {
    RecordingShell shell;
    CSelAreaWnd* region = ShowArea(kPresetArea);
    ASSERT_NE(region, nullptr);
    const POINT edge = {1600, 540}, dragged = {1660, 540};  // the right edge, then 60 pixels further
    frame->OnDesktopMouse(WM_MOUSEMOVE, edge);
    ASSERT_FALSE(shell.calls.empty()) << "the edge test found the right edge";
    EXPECT_EQ(shell.calls[0], ReplaceCall(IDC_SIZEWE, 32512));
    frame->OnDesktopMouse(WM_LBUTTONDOWN, edge);
    frame->OnDesktopMouse(WM_MOUSEMOVE, dragged);
    frame->OnDesktopMouse(WM_LBUTTONUP, dragged);
    const RECT expected = {320, 180, 1660, 900};
    EXPECT_TRUE(Same(g_rcSnapwick, expected)) << RectText(g_rcSnapwick);
    EXPECT_TRUE(Within1(PaintedArea(region), expected)) << RectText(PaintedArea(region));
    // Back beside the area, on the screen as the thread places windows.
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    const RECT main = WindowRect(Hwnd());
    RECT inside = {};
    IntersectRect(&inside, &main, &kLogicalScreen);
    EXPECT_TRUE(Same(inside, main)) << RectText(main);
}

TEST_F(ScaledDisplayTest, TheToolbarSpotlightAndBoardStandOverTheArea) {
    g_rcSnapwick = kPresetArea;
    g_recordeState = _RecordingState;
    const RECT area = ToLogicalRect(kPresetArea);
    ToolbarSetup setup;
    setup.owner = Hwnd();
    setup.screen = frame->MonitorUnion();
    setup.area = g_rcSnapwick;
    CToolbarWnd* bar = CreateRecordToolbar(setup);
    ASSERT_NE(bar, nullptr);
    const RECT barRect = WindowRect(bar->GetHWND());
    EXPECT_EQ(barRect.top, area.bottom + 10) << "just below the area: " << RectText(barRect);
    EXPECT_EQ(barRect.right, area.right - 1) << "right-aligned with it";

    bar->ToggleSpotlight();
    ASSERT_NE(bar->Spotlight(), nullptr);
    const RECT spotRect = WindowRect(bar->Spotlight()->GetHWND());
    const RECT inside = {area.left + 2, area.top + 2, area.right - 2, area.bottom - 2};
    EXPECT_TRUE(Same(spotRect, inside)) << RectText(spotRect);
    bar->ForwardSpotPoint(960, 540);  // physical, as the hook reports it
    const POINT centre = bar->Spotlight()->Spotlight()->GetSpotCenter();
    EXPECT_EQ(centre.x, 640 - inside.left) << "the spot under the pointer";
    EXPECT_EQ(centre.y, 360 - inside.top);
    DestroyWindow(bar->GetHWND());

    CDrawBoardWnd board;
    EXPECT_TRUE(Same(board.GetBoardRect(), kLogicalScreen)) << "over the monitors: " << RectText(board.GetBoardRect());
    ui_test::Pump(50);
}
