// The area picker's geometry.
#include "picker/snapwick_geometry.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace {

// A window hanging 10 pixels past the left edge gives left = -10, held at 0, so the selection
// stays on the desktop.
SelInsets AtLeastZero(SelInsets in) {
    in.left = std::max(in.left, 0);
    in.top = std::max(in.top, 0);
    in.right = std::max(in.right, 0);
    in.bottom = std::max(in.bottom, 0);
    return in;
}

// Makes hi - lo even: hi grows when it may, else lo moves back, else hi shrinks.
void MakeEven(LONG& lo, LONG& hi, LONG limitLo, LONG limitHi) {
    // For example, lo = 0 and hi = 101 with limitHi 1920 makes hi = 102. With hi at 1920 and lo =
    // 1819, lo becomes 1818. Only when both sit at their limits does hi shrink.
    if ((hi - lo) % 2 == 0) return;
    if (hi < limitHi)
        ++hi;
    else if (lo > limitLo)
        --lo;
    else
        --hi;
}

}  // namespace

SelInsets DragInsets(POINT start, POINT now, SIZE desktop) {
    SelInsets in;
    // min and max order the corners, so any drag direction works. Start (300,200) and now (100,50)
    // on 1920x1080 give left 100, top 50, right 1620, bottom 880.
    in.left = std::min(now.x, start.x);
    in.top = std::min(now.y, start.y);
    in.right = desktop.cx - std::max(now.x, start.x);
    in.bottom = desktop.cy - std::max(now.y, start.y);
    return AtLeastZero(in);
}

SelInsets WindowInsets(const RECT& window, const RECT& desktop) {
    SelInsets in;
    // The insets are measured from the desktop rectangle's own edges, which need not start at 0.
    in.left = window.left - desktop.left;
    in.top = window.top - desktop.top;
    in.right = desktop.right - window.right;
    in.bottom = desktop.bottom - window.bottom;
    return AtLeastZero(in);
}

RECT SelectionClientRect(const SelInsets& in, SIZE desktop) {
    return {in.left, in.top, desktop.cx - in.right, desktop.cy - in.bottom};
}

RECT ReplyRect(const SelInsets& in, const RECT& desktop) {
    RECT r = {desktop.left + in.left, desktop.top + in.top, desktop.right - in.right, desktop.bottom - in.bottom};
    MakeEven(r.left, r.right, desktop.left, desktop.right);
    MakeEven(r.top, r.bottom, desktop.top, desktop.bottom);
    return r;
}

RECT PhysicalReplyRect(const SelInsets& in, const RECT& desktop, const RECT& physicalDesktop,
                       const ScreenSpace& space) {
    const RECT selection = {desktop.left + in.left, desktop.top + in.top, desktop.right - in.right,
                            desktop.bottom - in.bottom};
    // Insets measured in logical pixels cannot be reused in physical pixels. So the rectangle is
    // converted first, then measured again against the physical desktop (held at 0 or more), then
    // made even.
    return ReplyRect(WindowInsets(space.ToPhysical(selection), physicalDesktop), physicalDesktop);
}

MagnifierPlace PlaceMagnifierAt(POINT p, SIZE desktop, const DuiLib::CDpiScale& scale) {
    const int side = scale.Scale(kMagnifierSide), gap = scale.Scale(kMagnifierGap);
    int x = p.x + gap, y = p.y + gap;
    // At 96 DPI on a 1920-wide desktop, x flips once p.x + 23 > 1758. Then x = p.x - 185, so the
    // right edge lands at p.x - 23, with the same gap on the other side.
    if (desktop.cx - side < x) x = p.x - scale.Scale(kMagnifierFlipBack);
    if (desktop.cy - side < y) y = p.y - scale.Scale(kMagnifierFlipBack);
    // below is true unless the vertical flip happened.
    return {{x, y, x + side, y + side}, y >= p.y};
}

RECT SizeLabelRect(const SelInsets& in, SIZE desktop, const DuiLib::CDpiScale& scale) {
    const SIZE label = scale.Scale(kSizeLabelSize);
    // x is held so that the label's right edge stays within the desktop width.
    const int x = std::min(static_cast<int>(in.left), static_cast<int>(desktop.cx - label.cx));
    const int y = in.top - label.cy < 0 ? in.top : in.top - label.cy;
    return {x, y, x + label.cx, y + label.cy};
}

// The label is centred in its rectangle; above the cursor the rectangle reaches
// far up, so the text stands above the lens.
RECT LensLabelRect(const MagnifierPlace& place, const DuiLib::CDpiScale& scale) {
    const RECT& m = place.rect;
    // Both rectangles end at the same bottom, so the one above the cursor is much taller.
    const int top = place.below ? m.top + scale.Scale(134) : m.top + scale.Scale(134 - 255);
    return {m.left + scale.Scale(42), top, m.left + scale.Scale(126), m.top + scale.Scale(154)};
}

void SizeLabelText(const SelInsets& in, SIZE desktop, wchar_t* text, int size) {
    const RECT sel = SelectionClientRect(in, desktop);
    // The width and height are taken as absolute values; swprintf writes at most size characters.
    swprintf(text, size, L"%d x %d", std::abs(static_cast<int>(sel.right - sel.left)),
             std::abs(static_cast<int>(sel.bottom - sel.top)));
}
