/*
 * Centres a square of side spot on c and splits the rest of the area into full-width top and
 * bottom bands plus side bands level with the spot. Half is truncated, so spot 203 gives a
 * 202-pixel square.
 */
#include "overlay/spotlight/spotlight_bands.h"

SpotlightLayout LayOutSpotlight(SIZE area, POINT c, int spot) {
    const int half = spot / 2;
    const int w = area.cx, h = area.cy;
    SpotlightLayout out;
    out.spot = RECT{c.x - half, c.y - half, c.x + half, c.y + half};
    const RECT& s = out.spot;
    out.bands = {RECT{0, 0, w, s.top}, RECT{0, s.top, s.left, s.bottom}, RECT{s.right, s.top, w, s.bottom},
                 RECT{0, s.bottom, w, h}};
    out.present = {s.top > 0, s.left >= 0, s.right <= w, s.bottom < h};
    return out;
}
