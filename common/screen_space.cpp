/*
 * Converts points and rectangles between physical and logical desktop coordinates, one monitor at
 * a time. A point is matched to the monitor whose rectangle in the source space holds it, or else
 * to the nearest one. It is then scaled linearly from that rectangle into the same monitor's
 * rectangle in the target space. A rectangle maps its top-left and its far edges separately, each
 * by its own monitor. The current ScreenSpace is a function-local static that the free functions
 * read and SetCurrentScreenSpace replaces.
 */
#include "common/screen_space.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <utility>

namespace {

using Side = RECT MonitorSpace::*;

// Zero inside the rectangle; outside, it is measured to the nearest pixel, the right and bottom
// edges being exclusive: for {0, 0, 100, 100} and (105, 50), dx = 105 - 99 = 6, giving 36.
long long DistanceSquared(POINT p, const RECT& r) {
    const long long dx = p.x < r.left ? r.left - p.x : p.x >= r.right ? p.x - (r.right - 1) : 0;
    const long long dy = p.y < r.top ? r.top - p.y : p.y >= r.bottom ? p.y - (r.bottom - 1) : 0;
    return dx * dx + dy * dy;
}

// The monitor the point lies on in the `from` space, else the nearest; null when none.
const MonitorSpace* MonitorOf(const std::vector<MonitorSpace>& monitors, POINT p, Side from) {
    // The strict less-than keeps the earlier monitor on a tie; an empty list returns null, and
    // MapPoint then leaves the point unchanged.
    const MonitorSpace* best = nullptr;
    long long bestDistance = LLONG_MAX;
    for (const MonitorSpace& m : monitors) {
        const long long d = DistanceSquared(p, m.*from);
        if (d < bestDistance) {
            best = &m;
            bestDistance = d;
        }
    }
    return best;
}

// Linear between the two spans, rounded: logical 0..1280 onto physical 0..1920 takes 640 to 960.
// An empty or inverted source span only shifts the value by the difference of the starts.
LONG Scale(LONG value, LONG fromStart, LONG fromEnd, LONG toStart, LONG toEnd) {
    const LONG fromSize = fromEnd - fromStart, toSize = toEnd - toStart;
    if (fromSize <= 0) return value - fromStart + toStart;
    return toStart + static_cast<LONG>(std::lround(double(value - fromStart) * toSize / fromSize));
}

POINT MapPoint(const MonitorSpace* m, POINT p, Side from, Side to) {
    if (!m) return p;
    const RECT &a = m->*from, &b = m->*to;
    return {Scale(p.x, a.left, a.right, b.left, b.right), Scale(p.y, a.top, a.bottom, b.top, b.bottom)};
}

POINT Map(const std::vector<MonitorSpace>& monitors, POINT p, Side from, Side to) {
    return MapPoint(MonitorOf(monitors, p, from), p, from, to);
}

RECT MapRect(const std::vector<MonitorSpace>& monitors, const RECT& r, Side from, Side to) {
    const POINT topLeft = Map(monitors, {r.left, r.top}, from, to);
    // The right and bottom edges lie just past the last pixel: they go by its monitor.
    const POINT last = {r.right > r.left ? r.right - 1 : r.right, r.bottom > r.top ? r.bottom - 1 : r.bottom};
    const POINT bottomRight = MapPoint(MonitorOf(monitors, last, from), {r.right, r.bottom}, from, to);
    return {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
}

ScreenSpace& Current() {
    // Default-constructed with no monitors, so until the monitors are first read every conversion
    // is the identity.
    static ScreenSpace space;
    return space;
}

}  // namespace

ScreenSpace::ScreenSpace(std::vector<MonitorSpace> monitors) : monitors_(std::move(monitors)) {}

bool ScreenSpace::IsIdentity() const {
    for (const MonitorSpace& m : monitors_) {
        if (!EqualRect(&m.physical, &m.logical)) return false;
    }
    return true;
}

POINT ScreenSpace::ToPhysical(POINT logical) const {
    return Map(monitors_, logical, &MonitorSpace::logical, &MonitorSpace::physical);
}

RECT ScreenSpace::ToPhysical(const RECT& logical) const {
    return MapRect(monitors_, logical, &MonitorSpace::logical, &MonitorSpace::physical);
}

POINT ScreenSpace::ToLogical(POINT physical) const {
    return Map(monitors_, physical, &MonitorSpace::physical, &MonitorSpace::logical);
}

RECT ScreenSpace::ToLogical(const RECT& physical) const {
    return MapRect(monitors_, physical, &MonitorSpace::physical, &MonitorSpace::logical);
}

const ScreenSpace& CurrentScreenSpace() { return Current(); }

RECT LogicalDesktopRect() {
    const std::vector<MonitorSpace>& monitors = Current().Monitors();
    if (monitors.empty()) return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // Starting from the origin keeps (0, 0) inside the union even if no monitor touches it.
    RECT all = {0, 0, 0, 0};
    for (const MonitorSpace& m : monitors) {
        all.left = std::min(all.left, m.logical.left);
        all.top = std::min(all.top, m.logical.top);
        all.right = std::max(all.right, m.logical.right);
        all.bottom = std::max(all.bottom, m.logical.bottom);
    }
    return all;
}

void SetCurrentScreenSpace(const ScreenSpace& space) { Current() = space; }

RECT ToLogicalRect(const RECT& physical) { return Current().ToLogical(physical); }
POINT ToLogicalPoint(POINT physical) { return Current().ToLogical(physical); }
RECT ToPhysicalRect(const RECT& logical) { return Current().ToPhysical(logical); }
POINT ToPhysicalPoint(POINT logical) { return Current().ToPhysical(logical); }
