// Snapping as a Windows 10/11 desktop answers it, fed through the window search's
// seam: GetWindowRect includes the invisible resize borders (7 pixels left, right
// and bottom at 100 %), DWMWA_EXTENDED_FRAME_BOUNDS gives what DWM draws, in
// physical pixels whatever the caller's DPI awareness; DWMWA_CLOAKED marks
// windows DWM hides (other virtual desktops, suspended apps); a layered window
// with WS_EX_TRANSPARENT, or with constant alpha 0, is one the user sees through.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "picker/snapwick_geometry.h"
#include "picker/window_snap.h"

namespace {

struct FakeWindow {
    RECT windowRect;  // GetWindowRect, the caller's logical coordinates
    bool dwm = false;
    RECT frameBounds = {};  // physical
    bool cloaked = false;
    LONG_PTR exStyle = 0;
    BYTE alpha = 255;
    bool visible = true, enabled = true;
    HWND child = nullptr;  // a child over the whole of it, when set
};

class FakeQuery final : public WindowQuery {
public:
    std::vector<HWND> zOrder;  // top first
    std::map<HWND, FakeWindow> windows;
    HWND desktop = reinterpret_cast<HWND>(0x10);
    RECT desktopRect = {0, 0, 1920, 1080};

    std::vector<HWND> TopLevelWindows() override { return zOrder; }
    bool IsVisible(HWND w) override { return windows[w].visible; }
    bool IsEnabled(HWND w) override { return windows[w].enabled; }
    LONG_PTR ExStyle(HWND w) override { return windows[w].exStyle; }
    BYTE LayeredAlpha(HWND w) override { return windows[w].alpha; }
    bool IsCloaked(HWND w) override { return windows[w].cloaked; }
    bool FrameBounds(HWND w, RECT* physical) override {
        if (!windows[w].dwm) return false;
        *physical = windows[w].frameBounds;
        return true;
    }
    bool WindowRect(HWND w, RECT* logical) override {
        *logical = w == desktop ? desktopRect : windows[w].windowRect;
        return true;
    }
    HWND ChildAt(HWND parent, POINT screen) override {
        const FakeWindow& w = windows[parent];
        if (!PtInRect(&w.windowRect, screen)) return nullptr;
        return w.child ? w.child : parent;
    }
    HWND Desktop() override { return desktop; }
};

HWND Handle(int n) { return reinterpret_cast<HWND>(static_cast<INT_PTR>(0x100 + n)); }

std::string Text(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

// A Windows 10 window whose visible frame is `frame` (physical): its window
// rectangle has invisible borders of 7 pixels left, right and bottom.
FakeWindow Win10Window(const RECT& frame) {
    FakeWindow w;
    w.windowRect = {frame.left - 7, frame.top, frame.right + 7, frame.bottom + 7};
    w.dwm = true;
    w.frameBounds = frame;
    return w;
}

const HWND kPicker = Handle(0);

TEST(WindowSnap, SnapsToWhatTheUserSees) {
    const RECT below = {100, 100, 900, 700}, top = {300, 200, 700, 500};
    struct Case {
        const char* what;
        FakeWindow upper;  // Handle(1), over Handle(2)
        POINT at;
        RECT snapped;
    } cases[] = {
        {"DWM's frame, not the invisible borders", Win10Window(top), {500, 300}, top},
        {"a point on the invisible border belongs to the window below", Win10Window(top), {703, 300}, below},
        {"a cloaked window is passed over",
         [&] {
             FakeWindow w = Win10Window(top);
             w.cloaked = true;
             return w;
         }(),
         {500, 300},
         below},
        {"a click-through overlay is passed over",
         [&] {
             FakeWindow w = Win10Window({0, 0, 1920, 1080});
             w.exStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOPMOST;
             return w;
         }(),
         {500, 300},
         below},
        {"so is a layered window drawn at alpha 0",
         [&] {
             FakeWindow w = Win10Window(top);
             w.exStyle = WS_EX_LAYERED;
             w.alpha = 0;
             return w;
         }(),
         {500, 300},
         below},
        {"a layered window that shows is snapped to",
         [&] {
             FakeWindow w = Win10Window(top);
             w.exStyle = WS_EX_LAYERED;
             w.alpha = 200;
             return w;
         }(),
         {500, 300},
         top},
        {"where DWM does not answer: the window rectangle",
         [&] {
             FakeWindow w;
             w.windowRect = top;
             return w;
         }(),
         {500, 300},
         top},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeQuery query;
        query.zOrder = {kPicker, Handle(1), Handle(2)};
        query.windows[kPicker].windowRect = query.desktopRect;  // the picker covers everything, disabled
        query.windows[kPicker].enabled = false;
        query.windows[Handle(1)] = c.upper;
        query.windows[Handle(2)] = Win10Window(below);
        RECT snapped = {};
        ASSERT_TRUE(SnapWindowAt(c.at, kPicker, &snapped, query, ScreenSpace()));
        EXPECT_TRUE(EqualRect(&snapped, &c.snapped)) << Text(snapped);
    }
}

TEST(WindowSnap, ChildrenByTheirRectanglesAndTheBareDesktopByItsOwn) {
    FakeQuery query;
    query.zOrder = {Handle(1)};
    query.windows[Handle(1)] = Win10Window({100, 100, 900, 700});
    query.windows[Handle(1)].child = Handle(2);
    query.windows[Handle(2)].windowRect = {120, 150, 880, 680};
    RECT snapped = {};
    ASSERT_TRUE(SnapWindowAt({500, 300}, kPicker, &snapped, query, ScreenSpace()));
    EXPECT_TRUE(EqualRect(&snapped, &query.windows[Handle(2)].windowRect)) << Text(snapped);
    ASSERT_TRUE(SnapWindowAt({1500, 900}, kPicker, &snapped, query, ScreenSpace()));
    EXPECT_TRUE(EqualRect(&snapped, &query.desktopRect)) << Text(snapped);
    EXPECT_FALSE(SnapWindowAt({-5, -5}, kPicker, &snapped, query, ScreenSpace())) << "off the desktop";
}

// A picker that Windows scales (150 %: logical coordinates 2/3 of the physical
// ones): DWM's bounds are physical, the window rectangles and the cursor
// logical. The reply is the window as DWM draws it, in physical pixels.
TEST(WindowSnap, OnAScaledDisplayTheReplyIsTheWindowsPhysicalFrame) {
    const RECT logicalDesktop = {0, 0, 1280, 720}, physicalDesktop = {0, 0, 1920, 1080};
    const ScreenSpace scaled(std::vector<MonitorSpace>{{physicalDesktop, logicalDesktop}});
    const RECT frame = {300, 150, 1200, 750};  // physical, even
    FakeQuery query;
    query.desktopRect = logicalDesktop;
    query.zOrder = {Handle(1)};
    FakeWindow w;
    w.windowRect = {195, 100, 805, 505};  // logical, with its invisible borders
    w.dwm = true;
    w.frameBounds = frame;
    query.windows[Handle(1)] = w;
    RECT snapped = {};
    ASSERT_TRUE(SnapWindowAt({500, 300}, kPicker, &snapped, query, scaled));
    const RECT logicalFrame = scaled.ToLogical(frame);
    EXPECT_TRUE(EqualRect(&snapped, &logicalFrame)) << Text(snapped);
    const RECT reply =
        PhysicalReplyRect(WindowInsets(snapped, logicalDesktop), logicalDesktop, physicalDesktop, scaled);
    EXPECT_TRUE(EqualRect(&reply, &frame)) << Text(reply);
}

}  // namespace
