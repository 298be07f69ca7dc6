/*
 * Pure geometry for the drawing board: the active area inside the record region, arrow polygons
 * and clipped rectangles for strokes, and where the toolbar and its pop-ups go. Every layout unit
 * is scaled through the CDpiScale passed in.
 */
#include "overlay/draw/draw_geometry.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kPi = 3.1415926;
constexpr int kDrawbarWidth = 46;
constexpr int kDrawbarGap = 10;
constexpr int kPopupWidth = 32;
constexpr int kPopupRightInset = 52;

// Widths 5 and 10 give heads of 30 and 40; any other width gives 50.
int ArrowHeadLength(int width) { return width == 5 ? 30 : width == 10 ? 40 : 50; }

// The bounds are inclusive on every side: a point at x = right stays at right.
POINT ClampInto(POINT p, const RECT& b) {
    return POINT{std::min(std::max(p.x, b.left), b.right), std::min(std::max(p.y, b.top), b.bottom)};
}

// v rotated by degrees, scaled to length, added to the tip; rounded toward zero.
POINT ArrowCorner(double vx, double vy, double degrees, int length, POINT tip) {
    const double a = kPi * degrees / 180;
    const double rx = vx * std::cos(a) - vy * std::sin(a);
    const double ry = vx * std::sin(a) + vy * std::cos(a);
    // Divides by the length of v; MakeArrowPolygon rejects a zero v before calling. With the tip
    // at (0,0), v = (100, 0), 30 degrees and length 17 give (86.6, 50) × 0.17 = (14.7, 8.5), so
    // the corner is (14, 8).
    const double scale = length / std::sqrt(vx * vx + vy * vy);
    return POINT{static_cast<LONG>(rx * scale + tip.x), static_cast<LONG>(ry * scale + tip.y)};
}

}  // namespace

RECT DrawActiveArea(const RECT& region) {
    return RECT{region.left + kDrawMargin, region.top + kDrawMargin, region.right - kDrawMargin,
                region.bottom - kDrawMargin};
}

bool InDrawActiveArea(const RECT& region, POINT screenPoint) {
    const RECT area = DrawActiveArea(region);
    return PtInRect(&area, screenPoint) != FALSE;
}

// Width 5: head 30, barb 2*30/4 + 2 = 17. Width 1: 50/4 = 12. Width 2: 2*50/5 + 2 = 22.
int ArrowBarbLength(int width) {
    const int head = ArrowHeadLength(width);
    if (width == 1) return head / 4;
    if (width == 2) return 2 * head / 5 + 2;
    return 2 * head / 4 + 2;
}

// Width 5 gives a shoulder of 17 - 3 = 14.
int ArrowShoulderLength(int width) { return ArrowBarbLength(width) - (width == 1 || width == 2 ? 2 : 3); }

bool MakeArrowPolygon(POINT start, POINT tip, int width, const RECT& bounds, ArrowPolygon* out) {
    const POINT s = ClampInto(start, bounds);
    const POINT t = ClampInto(tip, bounds);
    // v runs from the tip back to the start, and each corner rotates it around the tip.
    const double vx = s.x - t.x, vy = s.y - t.y;
    if (vx == 0 && vy == 0) return false;  // a click: no direction, no arrow
    const int barb = ArrowBarbLength(width), shoulder = ArrowShoulderLength(width);
    *out = {s, ArrowCorner(vx, vy, 15, shoulder, t), ArrowCorner(vx, vy, 30, barb, t),
            t, ArrowCorner(vx, vy, -30, barb, t),    ArrowCorner(vx, vy, -15, shoulder, t)};
    return true;
}

bool ClipStrokeRect(POINT first, POINT last, const RECT& bounds, RECT* out) {
    // Example: first (50,50), last (300,10) and bounds {0,20,200,200} give {50,20,200,50}.
    if (!PtInRect(&bounds, first)) return false;
    *out = RECT{std::max(std::min(first.x, last.x), bounds.left), std::max(std::min(first.y, last.y), bounds.top),
                std::min(std::max(first.x, last.x), bounds.right), std::min(std::max(first.y, last.y), bounds.bottom)};
    return true;
}

POINT DrawbarPosition(const RECT& region, int workRight, const DuiLib::CDpiScale& scale) {
    const int width = scale.Scale(kDrawbarWidth);
    POINT pt = {region.right + scale.Scale(kDrawbarGap), region.top};
    // Example at scale 1: with region right 1900 and work right 1920, 1910 + 46 passes 1920, so x
    // = 1900 - 46 = 1854.
    if (pt.x + width > workRight) pt.x = region.right - width;
    return pt;
}

POINT DrawPopupPosition(POINT at, int height, const RECT& work, const DuiLib::CDpiScale& scale) {
    POINT pt = at;
    // A pop-up that passes the right edge moves to 52 layout units left of the work area's right,
    // more than its 32-unit width.
    if (pt.x < work.left)
        pt.x = work.left;
    else if (pt.x + scale.Scale(kPopupWidth) > work.right)
        pt.x = work.right - scale.Scale(kPopupRightInset);
    if (pt.y < work.top)
        pt.y = work.top;
    else if (pt.y + height > work.bottom)
        pt.y = work.bottom - height;
    return pt;
}
