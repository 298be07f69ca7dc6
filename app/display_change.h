// Reading the monitors again when the display changes (a monitor plugged in or
// removed, docking, a projector, a new resolution or scale): Windows then sends
// WM_DISPLAYCHANGE (and WM_DPICHANGED for a new scale) to every top-level window.
// The reading goes through a MonitorReader so that a test can play a display
// change: Wine does not send WM_DISPLAYCHANGE when the X screen changes.
#pragma once

#include <windows.h>

#include <vector>

#include "common/monitor_list.h"

using MonitorReader = bool (*)(std::vector<MonitorInfo>& list, RECT& unionRect);
// nullptr goes back to EnumMonitorList.
void SetMonitorReader(MonitorReader reader);

// The monitors now, sorted by display number ("显示器 1" first), into a cleared
// list, and their union. false when the system could not list them.
bool ReadMonitors(std::vector<MonitorInfo>& list, RECT& unionRect);

// Whether two lists describe the same desktop (names, devices, places and sizes).
bool SameMonitors(const std::vector<MonitorInfo>& a, const std::vector<MonitorInfo>& b);
