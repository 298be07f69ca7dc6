/*
 * Builds the monitor list in physical pixels and records how each monitor's logical rectangle maps
 * to its physical one. Monitors arrive as MonitorAnswer entries, either from a source set with
 * SetMonitorSource or from EnumDisplayMonitors, whose callback stores each monitor's rectangle in
 * the thread's own units. The physical rectangle is then read again under a PhysicalPixelsScope or
 * taken from the display mode. EnumMonitorList turns each answer into a numbered, named
 * MonitorInfo and computes the bounding rectangle. It then passes the physical and logical pairs
 * to SetCurrentScreenSpace.
 */
#include "common/monitor_list.h"

#include <algorithm>
#include <cwchar>
#include <utility>

#include "common/dpi_scope.h"
#include "common/logger.h"
#include "common/screen_space.h"
#include "common/text_convert.h"

namespace {

// Null means Windows is asked; a set source replaces the Windows enumeration in EnumMonitorList.
MonitorSource g_monitorSource = nullptr;

// The primary is always number 1; the others count on from 2 in enumeration order.
int MonitorNumber(const std::vector<MonitorInfo>& list, bool primary) {
    if (primary) return 1;
    int listed = static_cast<int>(list.size());
    // An empty list gives the first non-primary monitor number 2, and a list holding one
    // non-primary and no primary gives 1 + 2 = 3. Number 1 stays free for the primary either way.
    return listed + (HasPrimaryMonitor(list) ? 1 : 2);
}

// The device's current mode, physical in every DPI context; the fallback when it
// cannot be read.
RECT DisplayModeRect(const std::wstring& device, const RECT& fallback) {
    DEVMODEW mode = {};
    mode.dmSize = sizeof(mode);
    if (!EnumDisplaySettingsW(device.c_str(), ENUM_CURRENT_SETTINGS, &mode)) {
        LogBoth("MonitorEnumProc", "EnumDisplaySettingsW %s error.", WideToChs(device).c_str());
        return fallback;
    }
    const LONG x = mode.dmPosition.x, y = mode.dmPosition.y;
    // dmPosition is the monitor's place on the desktop, and dmPelsWidth and dmPelsHeight give the
    // size of its current mode.
    return {x, y, x + static_cast<LONG>(mode.dmPelsWidth), y + static_cast<LONG>(mode.dmPelsHeight)};
}

// Each monitor as the thread sees it, then in physical pixels: from GetMonitorInfo
// again while the thread is per-monitor aware, or from its display mode where
// Windows has no thread DPI contexts.
bool ReadWindowsMonitors(std::vector<MonitorAnswer>& answers) {
    const size_t first = answers.size();
    const BOOL ok = EnumDisplayMonitors(nullptr, nullptr, MonitorEnumProc, reinterpret_cast<LPARAM>(&answers));
    if (!ok) LogBoth("EnumMonitorList", "EnumDisplayMonitors error.");
    // The scope opens only after enumeration, so the callback's rectangles are in the thread's own
    // units and become the logical ones.
    PhysicalPixelsScope physical;
    for (size_t i = first; i < answers.size(); ++i) {
        MonitorAnswer& a = answers[i];
        MONITORINFO info = {sizeof(info)};
        // Without a thread DPI context GetMonitorInfoW would answer in scaled units again, so the
        // display mode is read instead.
        if (physical.Active() && GetMonitorInfoW(a.monitor, &info))
            a.physical = info.rcMonitor;
        else
            a.physical = DisplayModeRect(a.device, a.logical);
    }
    return ok != FALSE;
}

}  // namespace

MonitorSource SetMonitorSource(MonitorSource source) { return std::exchange(g_monitorSource, source); }

bool HasPrimaryMonitor(const std::vector<MonitorInfo>& list) {
    for (const MonitorInfo& m : list) {
        if (m.primary) return true;
    }
    return false;
}

void AppendMonitorRecord(std::vector<MonitorInfo>& list, MonitorInfo record) {
    wchar_t name[32];
    // The number depends on the records already in list, so records must be appended in
    // enumeration order.
    swprintf(name, 32, L"显示器 %d", MonitorNumber(list, record.primary));
    record.name = name;
    list.push_back(std::move(record));
}

RECT MonitorRect(const MonitorInfo& m) { return {m.x, m.y, m.x + m.width, m.y + m.height}; }

RECT MonitorUnionRect(const std::vector<MonitorInfo>& list) {
    // Starting from all zeros keeps the origin inside the bounding rectangle: monitors that all
    // lie right of x = 100 still give left 0, and an empty list gives an all-zero rectangle.
    RECT all = {0, 0, 0, 0};
    for (const MonitorInfo& m : list) {
        all.left = std::min<LONG>(all.left, m.x);
        all.top = std::min<LONG>(all.top, m.y);
        all.right = std::max<LONG>(all.right, m.x + m.width);
        all.bottom = std::max<LONG>(all.bottom, m.y + m.height);
    }
    return all;
}

MonitorInfo MonitorRecordOf(const MonitorAnswer& a) {
    MonitorInfo record;
    record.x = a.physical.left;
    record.y = a.physical.top;
    record.width = a.physical.right - a.physical.left;
    record.height = a.physical.bottom - a.physical.top;
    record.hdc = a.hdc;
    record.monitor = a.monitor;
    record.device = a.device;
    record.primary = a.primary;
    record.logical = a.logical;
    return record;
}

BOOL CALLBACK MonitorEnumProc(HMONITOR monitor, HDC hdc, LPRECT, LPARAM data) {
    auto* answers = reinterpret_cast<std::vector<MonitorAnswer>*>(data);
    MONITORINFOEXW info = {};
    info.cbSize = sizeof(info);
    if (!GetMonitorInfoW(monitor, &info)) {
        LogBoth("MonitorEnumProc", "GetMonitorInfoW error.");
        return TRUE;  // skip a monitor that vanished, keep the others
    }
    MonitorAnswer answer;
    answer.monitor = monitor;
    answer.hdc = hdc;
    answer.device = info.szDevice;
    answer.primary = (info.dwFlags & MONITORINFOF_PRIMARY) != 0;
    answer.logical = info.rcMonitor;
    answer.physical = info.rcMonitor;
    answers->push_back(std::move(answer));
    return TRUE;
}

bool EnumMonitorList(std::vector<MonitorInfo>& list, RECT& unionRect) {
    std::vector<MonitorAnswer> answers;
    // ok reflects only the enumeration; answers gathered before a failure are still turned into
    // records.
    const bool ok = g_monitorSource ? g_monitorSource(answers) : ReadWindowsMonitors(answers);
    std::vector<MonitorSpace> spaces;
    for (const MonitorAnswer& a : answers) {
        // list is appended to, not cleared, so records the caller already holds stay and count
        // toward the numbering and the bounding rectangle.
        AppendMonitorRecord(list, MonitorRecordOf(a));
        spaces.push_back({a.physical, a.logical});
    }
    unionRect = MonitorUnionRect(list);
    // The screen space holds only this call's monitors, even when list held earlier records.
    SetCurrentScreenSpace(ScreenSpace(std::move(spaces)));
    return ok;
}

RECT PrimaryWorkArea() {
    // SM_CXSCREEN and SM_CYSCREEN give the primary screen's size in the calling thread's units,
    // and SPI_GETWORKAREA then writes the work area, which excludes the taskbar.
    RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    return work;
}
