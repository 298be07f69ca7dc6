// The monitors of the desktop, each with the name the monitor menu shows, and the
// rectangle that covers them all (the area the screen filter captures). Every
// rectangle is in physical pixels (common/screen_space.h): each monitor is read
// from GetMonitorInfo in a per-monitor-aware context, and also as the reading
// thread sees it, which gives the current ScreenSpace.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

struct MonitorInfo {
    int32_t width = 0;  // physical pixels
    int32_t height = 0;
    int32_t x = 0;  // the monitor's place on the desktop, physical pixels
    int32_t y = 0;
    HDC hdc = nullptr;  // as the enumeration passed it; may be null
    HMONITOR monitor = nullptr;
    std::wstring device;  // display device name, e.g. "\\.\DISPLAY1"
    std::wstring name;    // "显示器 n": the primary is 1, the others 2, 3, ...
    bool primary = false;
    RECT logical = {0, 0, 0, 0};  // the monitor as the reading thread's window calls see it
};

// What Windows answers about one monitor: the seam through which a test feeds
// the answers of a scaled display.
struct MonitorAnswer {
    HMONITOR monitor = nullptr;
    HDC hdc = nullptr;
    std::wstring device;
    bool primary = false;
    RECT logical = {0, 0, 0, 0};  // GetMonitorInfoW in the reading thread's own DPI context
    // GetMonitorInfoW in a per-monitor-aware context; where Windows has no thread
    // DPI contexts, the display mode (EnumDisplaySettingsW), which is physical in
    // every context; the logical rectangle when neither answers.
    RECT physical = {0, 0, 0, 0};
};

// Where EnumMonitorList takes its answers: Windows (null, the default) or a
// test's own. A source appends one answer per monitor, in enumeration order, and
// returns false when the enumeration failed. Returns the one it replaces.
using MonitorSource = bool (*)(std::vector<MonitorAnswer>& answers);
MonitorSource SetMonitorSource(MonitorSource source);

// Appends every monitor in the order Windows enumerates them (the list is not
// cleared first) and sets unionRect to the union of all monitors in the list,
// which always contains (0, 0); the current ScreenSpace becomes the one of the
// monitors read. false when the enumeration itself failed.
bool EnumMonitorList(std::vector<MonitorInfo>& list, RECT& unionRect);

// EnumDisplayMonitors callback; data is the std::vector<MonitorAnswer>* to which
// it appends the monitor with its logical rectangle.
BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC hdc, LPRECT clip, LPARAM data);

// The record of one answer (not yet named).
MonitorInfo MonitorRecordOf(const MonitorAnswer& answer);

bool HasPrimaryMonitor(const std::vector<MonitorInfo>& list);

// Names the record by its place among those already listed, then appends it.
void AppendMonitorRecord(std::vector<MonitorInfo>& list, MonitorInfo record);

// The monitor's rectangle on the desktop: (x, y, x + width, y + height).
RECT MonitorRect(const MonitorInfo& m);

// From (0, 0, 0, 0), widened to every monitor's rectangle.
RECT MonitorUnionRect(const std::vector<MonitorInfo>& list);

// The primary monitor's work area (away from the taskbar), in the calling thread's
// logical coordinates, as windows are placed; the screen when it cannot be read.
RECT PrimaryWorkArea();
