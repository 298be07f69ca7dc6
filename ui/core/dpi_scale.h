// CDpiScale: how large a window's pixels are against the layouts'. Layouts, the
// skin's images and the program's own pixel constants are in layout units,
// pixels at 96 DPI; a window on a display of another DPI draws them that many
// times larger. Every length that reaches the screen goes through this one
// helper (a window's is its paint manager's, GetDpiScale). What is recorded
// (capture areas, screen rectangles) is in the screen's own pixels and never
// goes through it.
//
//   const CDpiScale& scale = m_PaintManager.GetDpiScale();
//   ResizeClient(scale.Scale(kWidth), scale.Scale(kHeight));
#pragma once

#include <windows.h>

#include <cmath>

namespace DuiLib {

// A length kept with its fraction: a layout unit scaled to a DPI is rarely a
// whole pixel, and the layout rounds only where a control's edge lands.
struct UiSizeF {
    double cx = 0;
    double cy = 0;
};

struct UiRectF {
    double left = 0;
    double top = 0;
    double right = 0;
    double bottom = 0;
};

// The pixel an exact position falls on. One rounding everywhere (half up), so a
// rectangle moved by whole pixels keeps its size.
inline long RoundPixel(double v) { return static_cast<long>(std::floor(v + 0.5 + 1e-7)); }
inline RECT RoundRect(const UiRectF& rc) {
    return RECT{RoundPixel(rc.left), RoundPixel(rc.top), RoundPixel(rc.right), RoundPixel(rc.bottom)};
}
inline UiRectF ToRectF(const RECT& rc) {
    return UiRectF{static_cast<double>(rc.left), static_cast<double>(rc.top), static_cast<double>(rc.right),
                   static_cast<double>(rc.bottom)};
}

class CDpiScale {
public:
    static constexpr int kLayoutDpi = 96;

    explicit CDpiScale(int dpi = kLayoutDpi) : m_dpi(dpi > 0 ? dpi : kLayoutDpi) {}

    int Dpi() const { return m_dpi; }
    // Window pixels per layout unit: 1 at 96 DPI, 1.5 at 144.
    double Factor() const { return m_dpi / static_cast<double>(kLayoutDpi); }
    bool IsIdentity() const { return m_dpi == kLayoutDpi; }

    // Layout units to the window's pixels, rounded.
    int Scale(int units) const { return static_cast<int>(RoundPixel(units * Factor())); }
    POINT Scale(POINT pt) const { return POINT{Scale(pt.x), Scale(pt.y)}; }
    SIZE Scale(SIZE sz) const { return SIZE{Scale(sz.cx), Scale(sz.cy)}; }
    // Each edge on its own, so rectangles that meet keep meeting.
    RECT Scale(RECT rc) const { return RECT{Scale(rc.left), Scale(rc.top), Scale(rc.right), Scale(rc.bottom)}; }
    // Without rounding, and back.
    double Exact(double units) const { return units * Factor(); }
    double Units(double pixels) const { return pixels / Factor(); }

    // The DPI the system gives a window: GetDpiForWindow where the system has it
    // (Windows 10 1607 on; per monitor for a program aware of it), else the
    // system's. Looked up at run time, so older systems still start.
    static int OfWindow(HWND hwnd);
    // The system's DPI (GetDpiForSystem, else the screen's LOGPIXELSY).
    static int OfSystem();

private:
    int m_dpi;
};

}  // namespace DuiLib
