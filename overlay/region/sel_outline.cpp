/*
 * Pure geometry for the selection outline. RECTs have exclusive right and bottom edges, and
 * LineSeg ends are both drawn. DashSegments lists the dashes for a phase and DashLines gives the
 * one-pixel rectangle for each side. DrawDashes fills one such rectangle's pixel buffer from that
 * same segment list. NextDashPhase steps the phase that DashSegments takes.
 */
#include "overlay/region/sel_outline.h"

#include <algorithm>

// Only the left and top edges move out, so {10, 10, 20, 20} becomes {9, 9, 20, 20}.
RECT OutlineAround(const RECT& region) { return {region.left - 1, region.top - 1, region.right, region.bottom}; }

std::vector<LineSeg> FrameLines(const RECT& sel) {
    const int l = sel.left, t = sel.top, r = sel.right, b = sel.bottom;
    return {{l, t, r, t}, {l, t, l, b}, {r, t, r, b}, {l, b, r, b}};
}

std::vector<LineSeg> DashSegments(const RECT& sel, int phase, int paintWidth, int paintHeight) {
    const int l = std::max<int>(sel.left, 0), t = std::max<int>(sel.top, 0), p = phase;
    // The right and bottom ends are clamped to the paint area's last pixel, so a full-screen
    // selection keeps its dashes visible.
    const int r = std::min<int>(sel.right, paintWidth - 1);
    const int b = std::min<int>(sel.bottom, paintHeight - 1);
    std::vector<LineSeg> segs;
    // Both ends count, so a dash covers kDashLength + 1 pixels, and the next dash starts kDashGap
    // past its end. At phase 0 with l = 0 and r = 10, the top gets dashes 0–3 and 6–9.
    for (int x = l + p; x <= r;) {
        int end = std::min(x + kDashLength, r);
        segs.push_back({x, t, end, t});
        x = end + kDashGap;
    }
    for (int y = t + p; y <= b;) {
        int end = std::min(y + kDashLength, b);
        segs.push_back({r, y, r, end});
        y = end + kDashGap;
    }
    for (int x = r - p; x >= l;) {
        int end = std::max(x - kDashLength, l);
        segs.push_back({x, b, end, b});
        x = end - kDashGap;
    }
    for (int y = b - p; y >= t;) {
        int end = std::max(y - kDashLength, t);
        segs.push_back({l, y, l, end});
        y = end - kDashGap;
    }
    return segs;
}

std::array<RECT, 4> DashLines(const RECT& sel, int paintWidth, int paintHeight) {
    const LONG l = std::max<LONG>(sel.left, 0), t = std::max<LONG>(sel.top, 0);
    const LONG r = std::min<LONG>(sel.right, paintWidth - 1), b = std::min<LONG>(sel.bottom, paintHeight - 1);
    return {RECT{l, t, r + 1, t + 1}, RECT{r, t, r + 1, b + 1}, RECT{l, b, r + 1, b + 1}, RECT{l, t, l + 1, b + 1}};
}

void DrawDashes(const RECT& line, const std::vector<LineSeg>& dashes, uint32_t colour, uint32_t* pixels) {
    const LONG width = line.right - line.left;
    for (const LineSeg& s : dashes) {
        // This makes the segment's inclusive, either-direction ends into an exclusive rectangle.
        // IntersectRect then drops dashes from other sides, keeping at most the corner pixel they
        // share.
        const RECT covered = {std::min(s.x1, s.x2), std::min(s.y1, s.y2), std::max(s.x1, s.x2) + 1,
                              std::max(s.y1, s.y2) + 1};
        RECT in = {};
        if (!IntersectRect(&in, &covered, &line)) continue;
        for (LONG y = in.top; y < in.bottom; ++y)
            for (LONG x = in.left; x < in.right; ++x)
                pixels[static_cast<size_t>(y - line.top) * width + (x - line.left)] = colour;
    }
}

std::array<RECT, 4> OutlineStrips(const RECT& sel) {
    constexpr LONG m = 4;  // the brackets reach 3 pixels out, the frame's pen 2
    const LONG l = sel.left, t = sel.top, r = sel.right, b = sel.bottom;
    // The far bound is m + 1 because each side's line lies on r or b itself, so the top strip
    // holds rows t - 4 to t + 4.
    return {RECT{l - m, t - m, r + m + 1, t + m + 1}, RECT{r - m, t - m, r + m + 1, b + m + 1},
            RECT{l - m, b - m, r + m + 1, b + m + 1}, RECT{l - m, t - m, l + m + 1, b + m + 1}};
}

int NextDashPhase(int phase) {
    int next = phase + 1;
    return next >= kDashLength + kDashGap ? 0 : next;
}

std::vector<LineSeg> BracketLines(const RECT& sel) {
    const int l = sel.left, t = sel.top, r = sel.right, b = sel.bottom;
    const int a = kBracketArm;
    std::vector<LineSeg> lines;
    // i = 3 is the outermost of four parallel lines and i = 0 lies on the selection's edge. Each
    // arm runs from 3 pixels outside to kBracketArm inside.
    for (int i = 3; i >= 0; --i) {
        lines.push_back({l - 3, t - i, l + a, t - i});  // top-left
        lines.push_back({l - i, t - 3, l - i, t + a});
        lines.push_back({r - a, t - i, r + 3, t - i});  // top-right
        lines.push_back({r + i, t - 3, r + i, t + a});
        lines.push_back({r + i, b - a, r + i, b + 3});  // bottom-right
        lines.push_back({r - a, b + i, r + 3, b + i});
        lines.push_back({l - 3, b + i, l + a, b + i});  // bottom-left
        lines.push_back({l - i, b - a, l - i, b + 3});
    }
    return lines;
}
