// The desktop's two coordinate spaces and the way between them. Physical pixels
// are what the screen shows and a recording holds; the mouse hook's points
// (MSLLHOOKSTRUCT.pt), the display mode and DWM's frame bounds are in them, and
// so is every area this program keeps (g_rcSnapwick, the monitors, the region
// frame's geometry, the picker's reply). Logical coordinates are what the
// calling thread's window calls take and give (SetWindowPos, GetWindowRect,
// GetCursorPos, WindowFromPoint, GetSystemMetrics, SPI_GETWORKAREA): Windows
// scales them for a thread that is not per-monitor DPI aware, by 96 / DPI for an
// unaware thread and by system DPI / monitor DPI for a system-aware one, each
// monitor by its own factor. For a per-monitor-aware thread (the programs'
// manifests) the two are the same and every conversion is the identity.
//
// A ScreenSpace maps between them monitor by monitor, from each monitor's
// rectangle in both (the monitor list reads them); the current one is set by
// the last reading of the monitors. UI thread only.
//
//   const ScreenSpace& space = CurrentScreenSpace();
//   SetWindowPos(frame, nullptr, space.ToLogical(area).left, ...);   // physical area, a window placed over it
//   POINT p = space.ToPhysical(cursorFromGetCursorPos);
#pragma once

#include <windows.h>

#include <vector>

struct MonitorSpace {
    RECT physical;
    RECT logical;
};

class ScreenSpace {
public:
    ScreenSpace() = default;  // the identity
    explicit ScreenSpace(std::vector<MonitorSpace> monitors);

    // Both spaces are the same on every monitor.
    bool IsIdentity() const;
    // A point goes by the monitor it lies on (else the nearest); a rectangle's
    // top-left by the monitor of that corner and its right and bottom edges by
    // the monitor of its last pixel, so a rectangle across two monitors of
    // different scales keeps both of its edges where they belong. Rounded to the
    // nearest pixel.
    POINT ToPhysical(POINT logical) const;
    RECT ToPhysical(const RECT& logical) const;
    POINT ToLogical(POINT physical) const;
    RECT ToLogical(const RECT& physical) const;

    const std::vector<MonitorSpace>& Monitors() const { return monitors_; }

private:
    std::vector<MonitorSpace> monitors_;
};

const ScreenSpace& CurrentScreenSpace();
void SetCurrentScreenSpace(const ScreenSpace& space);

// The union of the monitors in logical coordinates (it contains (0, 0)); the
// primary screen while no monitors were read.
RECT LogicalDesktopRect();

// Shorthands through the current space.
RECT ToLogicalRect(const RECT& physical);
POINT ToLogicalPoint(POINT physical);
RECT ToPhysicalRect(const RECT& logical);
POINT ToPhysicalPoint(POINT logical);
