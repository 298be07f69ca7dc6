// The outline's lines: the frame, the dashes at each phase (clockwise steps,
// the period of six, the paint-area clamp) and the corner brackets.
#include "overlay/region/sel_outline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

std::ostream& operator<<(std::ostream& os, const LineSeg& s) {
    return os << "(" << s.x1 << "," << s.y1 << ")-(" << s.x2 << "," << s.y2 << ")";
}

namespace {

const RECT kSmall = {10, 20, 30, 40};

TEST(FrameLines, RunAlongTheFourSides) {
    const std::vector<LineSeg> want = {{10, 20, 30, 20}, {10, 20, 10, 40}, {30, 20, 30, 40}, {10, 40, 30, 40}};
    EXPECT_EQ(FrameLines(kSmall), want);
}

TEST(DashSegments, RunClockwiseThreeOnThreeOff) {
    const std::vector<LineSeg> want = {
        // top, left to right; the last dash stops at the corner
        {10, 20, 13, 20},
        {16, 20, 19, 20},
        {22, 20, 25, 20},
        {28, 20, 30, 20},
        // right, top to bottom
        {30, 20, 30, 23},
        {30, 26, 30, 29},
        {30, 32, 30, 35},
        {30, 38, 30, 40},
        // bottom, right to left
        {30, 40, 27, 40},
        {24, 40, 21, 40},
        {18, 40, 15, 40},
        {12, 40, 10, 40},
        // left, bottom to top
        {10, 40, 10, 37},
        {10, 34, 10, 31},
        {10, 28, 10, 25},
        {10, 22, 10, 20},
    };
    EXPECT_EQ(DashSegments(kSmall, 0, 100, 100), want);
}

// The first dash of each side at phase p starts p pixels further clockwise
// (corner pieces of a single pixel aside).
TEST(DashSegments, EachPhaseMovesTheDashesOnePixelClockwise) {
    const RECT sel = {100, 100, 400, 300};
    for (int p = 0; p < 6; ++p) {
        std::vector<LineSeg> segs = DashSegments(sel, p, 1000, 1000);
        ASSERT_FALSE(segs.empty());
        auto firstOn = [&](auto onSide) {
            for (const LineSeg& s : segs)
                if (onSide(s)) return s;
            return LineSeg{-1, -1, -1, -1};
        };
        EXPECT_EQ(firstOn([](const LineSeg& s) { return s.y1 == 100 && s.y2 == 100 && s.x2 > s.x1; }).x1, 100 + p) << p;
        EXPECT_EQ(firstOn([](const LineSeg& s) { return s.x1 == 400 && s.x2 == 400 && s.y2 > s.y1; }).y1, 100 + p) << p;
        EXPECT_EQ(firstOn([](const LineSeg& s) { return s.y1 == 300 && s.y2 == 300 && s.x2 < s.x1; }).x1, 400 - p) << p;
        EXPECT_EQ(firstOn([](const LineSeg& s) { return s.x1 == 100 && s.x2 == 100 && s.y2 < s.y1; }).y1, 300 - p) << p;
    }
}

TEST(DashSegments, SixStepsBringThePatternBack) {
    int phase = 0;
    std::vector<int> seen;
    for (int i = 0; i < 6; ++i) {
        seen.push_back(phase);
        phase = NextDashPhase(phase);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(phase, 0);
}

// The outline of a region over the whole screen stays on the screen's edges.
TEST(DashSegments, StayInsideThePaintArea) {
    const RECT screen = OutlineAround({0, 0, 1280, 800});
    for (const LineSeg& s : DashSegments(screen, 3, 1280, 800)) {
        EXPECT_LE(std::max(s.x1, s.x2), 1279) << s;
        EXPECT_LE(std::max(s.y1, s.y2), 799) << s;
        EXPECT_GE(std::min(s.x1, s.x2), 0) << s;
        EXPECT_GE(std::min(s.y1, s.y2), 0) << s;
    }
    std::vector<LineSeg> segs = DashSegments(screen, 0, 1280, 800);
    bool sides[4] = {};
    for (const LineSeg& s : segs) {
        sides[kDashTop] |= s.y1 == 0 && s.y2 == 0;
        sides[kDashRight] |= s.x1 == 1279 && s.x2 == 1279;
        sides[kDashBottom] |= s.y1 == 799 && s.y2 == 799;
        sides[kDashLeft] |= s.x1 == 0 && s.x2 == 0;
    }
    for (int side = kDashTop; side <= kDashLeft; ++side) EXPECT_TRUE(sides[side]) << side;
}

// The outline frames exactly the recorded pixels: the dashes run on the ring of
// pixels around the region and nothing opaque of the outline lies inside it.
TEST(OutlineAround, FramesTheRegionWithoutCoveringAPixelOfIt) {
    const RECT region = {100, 100, 400, 300};
    const RECT outline = OutlineAround(region);
    std::vector<LineSeg> opaque = DashSegments(outline, 0, 1000, 1000);
    const std::vector<LineSeg> brackets = BracketLines(outline);
    opaque.insert(opaque.end(), brackets.begin(), brackets.end());
    for (const LineSeg& s : opaque)
        for (LONG x = std::min(s.x1, s.x2); x <= std::max(s.x1, s.x2); ++x)
            for (LONG y = std::min(s.y1, s.y2); y <= std::max(s.y1, s.y2); ++y)
                EXPECT_FALSE(PtInRect(&region, POINT{x, y})) << s << " covers " << x << "," << y;
    const std::array<RECT, 4> lines = DashLines(outline, 1000, 1000);
    const std::array<RECT, 4> ring = {RECT{99, 99, 401, 100}, RECT{400, 99, 401, 301}, RECT{99, 300, 401, 301},
                                      RECT{99, 99, 100, 301}};
    for (int side = kDashTop; side <= kDashLeft; ++side) EXPECT_TRUE(EqualRect(&lines[side], &ring[side])) << side;
}

TEST(DashSegments, ADegenerateRegionStillEnds) {
    EXPECT_LE(DashSegments(RECT{0, 0, 0, 0}, 0, 100, 100).size(), 4u);
    EXPECT_TRUE(DashSegments(RECT{50, 50, 10, 10}, 2, 100, 100).empty());
}

// The lines the dashes run along, one pixel wide, and the dashes drawn on them:
// each dash covers both its ends, nothing outside a line is written.
TEST(DashLines, OnePixelLinesAlongTheSidesInsideThePaintArea) {
    const std::array<RECT, 4> want = {RECT{10, 20, 31, 21}, RECT{30, 20, 31, 41}, RECT{10, 40, 31, 41},
                                      RECT{10, 20, 11, 41}};
    const std::array<RECT, 4> lines = DashLines(kSmall, 100, 100);
    for (int side = kDashTop; side <= kDashLeft; ++side) EXPECT_TRUE(EqualRect(&lines[side], &want[side])) << side;
    const std::array<RECT, 4> clamped = DashLines(RECT{0, 0, 1280, 800}, 1280, 800);
    EXPECT_EQ(clamped[kDashRight].left, 1279);
    EXPECT_EQ(clamped[kDashBottom].top, 799);
}

TEST(DrawDashes, MarksTheDashPixelsOfOneLine) {
    const std::vector<LineSeg> dashes = DashSegments(kSmall, 0, 100, 100);
    const std::array<RECT, 4> lines = DashLines(kSmall, 100, 100);
    struct Case {
        DashSide side;
        const char* pixels;  // from the line's left or top end
    } cases[] = {
        {kDashTop, "111100111100111100111"},
        {kDashLeft, "111001111001111001111"},
    };
    for (const Case& c : cases) {
        const RECT& line = lines[c.side];
        std::vector<uint32_t> pixels((line.right - line.left) * (line.bottom - line.top), 7);
        DrawDashes(line, dashes, 0xFF4EA4FD, pixels.data());
        std::string got;
        for (uint32_t p : pixels) got += p == 0xFF4EA4FD ? '1' : p == 7 ? '0' : '?';
        EXPECT_EQ(got, c.pixels) << "side " << c.side;
    }
}

// Every pixel a line of the outline can touch (the frame's 3-pixel pen, the
// dashes, the brackets) lies in one of the strips, and the middle does not.
TEST(OutlineStrips, HoldTheWholeOutlineAndNotTheMiddle) {
    const RECT sel = {100, 100, 400, 300};
    const std::array<RECT, 4> strips = OutlineStrips(sel);
    auto inStrips = [&](LONG x, LONG y) {
        const POINT p = {x, y};
        for (const RECT& s : strips)
            if (PtInRect(&s, p)) return true;
        return false;
    };
    std::vector<LineSeg> lines = FrameLines(sel);
    for (const std::vector<LineSeg>& more : {DashSegments(sel, 0, 1000, 1000), BracketLines(sel)})
        lines.insert(lines.end(), more.begin(), more.end());
    for (const LineSeg& s : lines)
        for (LONG x = std::min(s.x1, s.x2) - 1; x <= std::max(s.x1, s.x2) + 1; ++x)
            for (LONG y = std::min(s.y1, s.y2) - 1; y <= std::max(s.y1, s.y2) + 1; ++y)
                EXPECT_TRUE(inStrips(x, y)) << s << " at " << x << "," << y;
    EXPECT_FALSE(inStrips(250, 200));
    EXPECT_FALSE(inStrips(110, 110)) << "just inside a corner, off its bracket";
}

TEST(BracketLines, FourPixelThickArmsOnTheCornersReachingOut) {
    const RECT sel = {100, 100, 400, 300};
    std::vector<LineSeg> lines = BracketLines(sel);
    ASSERT_EQ(lines.size(), 32u);
    // i = 3 first: the outermost line of each arm.
    const std::vector<LineSeg> outermost = {
        {97, 97, 145, 97},    {97, 97, 97, 145},     // top-left
        {355, 97, 403, 97},   {403, 97, 403, 145},   // top-right
        {403, 255, 403, 303}, {355, 303, 403, 303},  // bottom-right
        {97, 303, 145, 303},  {97, 255, 97, 303},    // bottom-left
    };
    EXPECT_EQ(std::vector<LineSeg>(lines.begin(), lines.begin() + 8), outermost);
    // i = 0 last: on the selection's lines.
    EXPECT_EQ(lines[24], (LineSeg{97, 100, 145, 100}));
    EXPECT_EQ(lines[29], (LineSeg{355, 300, 403, 300}));
    for (const LineSeg& s : lines) EXPECT_EQ(std::abs(s.x2 - s.x1) + std::abs(s.y2 - s.y1), 48) << s;
}

}  // namespace
