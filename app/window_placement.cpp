/*
 * Fits rectangles to bounds: a picked area is put in order, cut to the bounds and grown to
 * kSmallestPickedSide, and the main window's top-left corner is placed beside an area or inside a
 * work area. Clamp64 and PlaceBesideArea work in 64 bits, so adding or subtracting LONG edges
 * cannot wrap.
 */
#include "app/window_placement.h"

#include <algorithm>
#include <cstdint>

namespace {

// v within [low, high] (high below low gives low).
LONG Clamp64(int64_t v, LONG low, LONG high) {
    return static_cast<LONG>(std::max<int64_t>(low, std::min<int64_t>(v, high)));
}

// Two coordinates of one side in order and inside [low, high].
void ClampSide(LONG& a, LONG& b, LONG low, LONG high) {
    // Ordering comes first, so a side given as 500..100 becomes 100..500 before it is clamped.
    const int64_t first = std::min<int64_t>(a, b), second = std::max<int64_t>(a, b);
    a = Clamp64(first, low, high);
    b = Clamp64(second, low, high);
}

// One side [low, high) made at least `least` long within [.., limit].
void EnlargeSide(LONG& low, LONG& high, LONG limit, int least) {
    // A side that is already long enough is left alone. Example: low 900, high 950, least 150,
    // limit 1000 gives high 1050, which passes the limit, so high becomes 1000 and low 850.
    if (static_cast<int64_t>(high) - low >= least) return;
    high = low + least;
    if (high > limit) {
        high = limit;
        low = high - least;
    }
}

}  // namespace

RECT EnlargePickedArea(const RECT& picked, const RECT& bounds) {
    RECT area = picked;
    ClampSide(area.left, area.right, bounds.left, bounds.right);
    ClampSide(area.top, area.bottom, bounds.top, bounds.bottom);
    EnlargeSide(area.left, area.right, bounds.right, kSmallestPickedSide);
    EnlargeSide(area.top, area.bottom, bounds.bottom, kSmallestPickedSide);
    return area;
}

POINT PlaceBesideArea(const RECT& area, SIZE window, const RECT& bounds, int gap) {
    const int64_t left = area.left, top = area.top, right = area.right, bottom = area.bottom;
    // Example: an area spanning 100..500 with a window 200 wide gives x = 100 + (400 - 200) / 2 =
    // 200. A window wider than the area starts left of the area.
    int64_t x = left + (right - left - window.cx) / 2, y = bottom + gap;
    if (y + window.cy > bounds.bottom) {
        y = top - gap - window.cy;
        if (y < bounds.top) y = top + (bottom - top) / 2 + gap;
    }
    return KeepWindowInside({Clamp64(x, LONG_MIN, LONG_MAX), Clamp64(y, LONG_MIN, LONG_MAX)}, window, bounds);
}

POINT KeepWindowInside(POINT topLeft, SIZE window, const RECT& bounds) {
    // The upper limit is computed in 64 bits. When the window is wider than the bounds, that limit
    // drops below bounds.left and Clamp64 returns the left edge.
    const LONG x = Clamp64(topLeft.x, bounds.left, static_cast<int64_t>(bounds.right) - window.cx);
    const LONG y = Clamp64(topLeft.y, bounds.top, static_cast<int64_t>(bounds.bottom) - window.cy);
    return {x, y};
}

RECT PlaceOpenWindowInside(POINT topLeft, SIZE open, const RECT& work) {
    POINT pt = topLeft;
    if (pt.y + open.cy > work.bottom) pt.y = std::max<LONG>(work.bottom - open.cy, work.top);
    // The left check runs after this one, so a window wider than work starts at work.left.
    if (pt.x + open.cx > work.right) pt.x = work.right - open.cx;
    if (pt.x < work.left) pt.x = work.left;
    return {pt.x, pt.y, pt.x + open.cx, pt.y + open.cy};
}

POINT PlaceWindowForOpenLists(const RECT& window, const RECT& work) {
    const int width = window.right - window.left;
    const int height = window.bottom - window.top;
    POINT pt = {window.left, std::max<LONG>((work.top + work.bottom) / 2 - height / 2, work.top)};
    if (window.left < work.left)
        pt.x = work.left;
    else if (window.right > work.right)
        pt.x = std::max<LONG>(work.right - width, work.left);
    return pt;
}
