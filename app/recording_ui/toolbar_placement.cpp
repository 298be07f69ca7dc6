/*
 * Finds where the recording toolbar goes and creates it. CreateRecordToolbar makes the window at a
 * temporary spot, because the DPI scale only exists once the window does. It then sizes and moves
 * the window with that scale, using ToolbarPosition, and attaches the observer last.
 */
#include "app/recording_ui/toolbar_placement.h"

#include "common/logger.h"
#include "common/monitor_list.h"
#include "common/screen_space.h"
#include "overlay/draw/draw_board_wnd.h"

namespace {

constexpr int kGap = 10;         // between the bar and the area
constexpr int kInsideLift = 60;  // a bar inside the area stays this far above its bottom

}  // namespace

POINT ToolbarPosition(const RECT& area, const RECT& screen, const DuiLib::CDpiScale& scale) {
    const SIZE bar = scale.Scale(SIZE{CToolbarWnd::kWidth, CToolbarWnd::kHeight});
    const int gap = scale.Scale(kGap);
    // The bar's right edge lines up with the area's last pixel column. At scale 1 the bar is
    // 450x46 with a gap of 10: for area {100,100,900,700} this gives x=449, y=710, and 756 is
    // within a screen bottom of 1080.
    POINT pt = {area.right - 1 - bar.cx, area.bottom + gap};
    if (pt.y + bar.cy > screen.bottom) {
        // Area bottom 1060 gives 1070+46 > 1080, so the bar goes above: y = 100-10-46 = 44.
        pt.y = area.top - gap - bar.cy;
        // Neither side fits, so the bar overlaps the area; the screen is not checked again.
        if (pt.y < screen.top) pt.y = area.bottom - scale.Scale(kInsideLift) - bar.cy;
    }
    return pt;
}

CToolbarWnd* CreateRecordToolbar(const ToolbarSetup& setup) {
    auto* bar = new CToolbarWnd(setup.owner);
    bar->SetSlideEnabled(setup.show);
    bar->SetBoardWindow(setup.board);
    // These logical bounds limit the slides and are also what ToolbarPosition tests against.
    const RECT screen = ToLogicalRect(setup.screen);
    bar->SetBoundsRect(screen.left, screen.top, screen.right, screen.bottom);
    const RECT work = PrimaryWorkArea();
    HWND parent = setup.board ? setup.board->GetHWND() : nullptr;
    // It never takes the activation: the user's program keeps the keyboard, and
    // Alt+F4 there never reaches the bar.
    if (!bar->Create(parent, L"toolbar", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST | WS_EX_NOACTIVATE,
                     work.right - CToolbarWnd::kWidth, work.top + CToolbarWnd::kHeight, CToolbarWnd::kWidth,
                     CToolbarWnd::kHeight)) {
        LogBoth("CreateRecordToolbar", "the toolbar window could not be created error");
        // No window exists, so the object is freed here rather than by its window's destruction.
        delete bar;
        return nullptr;
    }
    // The paint manager's scale is available only now; the unscaled size passed to Create is
    // replaced below.
    const DuiLib::CDpiScale& scale = bar->GetPaintManager()->GetDpiScale();
    const POINT pt = ToolbarPosition(ToLogicalRect(setup.area), screen, scale);
    const SIZE size = scale.Scale(SIZE{CToolbarWnd::kWidth, CToolbarWnd::kHeight});
    SetWindowPos(bar->GetHWND(), nullptr, pt.x, pt.y, size.cx, size.cy, SWP_NOZORDER | SWP_NOACTIVATE);
    // The move above kept the z-order (SWP_NOZORDER), so this call sets top-most on its own.
    SetWindowPos(bar->GetHWND(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    bar->SetObserver(setup.observer);
    return bar;
}
