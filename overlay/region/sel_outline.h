// The lines that draw the region's outline: a nearly invisible 3-pixel frame
// that still catches the mouse, a dashed border whose dashes run clockwise as
// the phase advances, and four corner brackets. Pure, so the pattern can be
// checked without painting.
#pragma once

#include <windows.h>

#include <array>
#include <cstdint>
#include <vector>

struct LineSeg {
    int x1, y1, x2, y2;  // both ends are drawn
    bool operator==(const LineSeg& o) const { return x1 == o.x1 && y1 == o.y1 && x2 == o.x2 && y2 == o.y2; }
};

constexpr uint32_t kBorderArgb = 0xFF4EA4FD;  // the dashes and the brackets: RGB(78, 164, 253), opaque
constexpr int kDashLength = 3;
constexpr int kDashGap = 3;
constexpr int kBracketArm = 45;  // beyond the inset corner; 48 pixels in all

// The rectangle the outline is drawn along for a region: its lines run on the
// pixels just around the region (one left of it and one above it, and on its
// right and bottom edges, which lie just past its last pixels), so the outline
// frames exactly the pixels that are recorded and none of them.
RECT OutlineAround(const RECT& region);

// Top, left, right, bottom along the selection.
std::vector<LineSeg> FrameLines(const RECT& sel);

// The dashes at a phase (0 to dash + gap - 1): top left to right, right top to
// bottom, bottom right to left, left bottom to top. They stay inside a paint area
// of paintWidth x paintHeight (a selection over the whole screen keeps its dashes
// on the screen's edges).
std::vector<LineSeg> DashSegments(const RECT& sel, int phase, int paintWidth, int paintHeight);

enum DashSide { kDashTop, kDashRight, kDashBottom, kDashLeft };

// The four one-pixel lines the dashes run along, by DashSide, as
// rectangles of the paint area; they stay inside it as the dashes do.
std::array<RECT, 4> DashLines(const RECT& sel, int paintWidth, int paintHeight);

// Sets to colour the pixels of line (a rectangle of the paint area; pixels holds
// its width x height pixels, rows top-down) that the dashes cover, both ends of
// each included; the others are left as they are.
void DrawDashes(const RECT& line, const std::vector<LineSeg>& dashes, uint32_t colour, uint32_t* pixels);

// Four strips along the sides that hold every pixel the outline paints (the frame,
// the dashes and the brackets): what changes when the region moves.
std::array<RECT, 4> OutlineStrips(const RECT& sel);

// The phase of the next animation step: one pixel further, back to 0 after a period.
int NextDashPhase(int phase);

// Four 4-pixel-thick brackets on the selection's corners, reaching 3 pixels out
// from its lines: outside what the outline frames.
std::vector<LineSeg> BracketLines(const RECT& sel);
