/*
 * Reads the monitors through a replaceable function pointer and stable-sorts them by the number
 * parsed from each name. It also compares two lists field by field, so a re-read after a display
 * change can be told apart from the same desktop.
 */
#include "app/display_change.h"

#include <algorithm>
#include <cwchar>
#include <string>

namespace {

MonitorReader g_reader = EnumMonitorList;

// The number in a monitor's name "显示器 n"; 0 for any other name.
long MonitorNumber(const MonitorInfo& monitor) {
    static const std::wstring prefix = L"显示器 ";
    // A name without the prefix gives 0, and so sorts before the numbered monitors.
    if (monitor.name.find(prefix) == std::wstring::npos || monitor.name.size() < prefix.size()) return 0;
    // Text after the prefix that is not a number also yields 0 from wcstol.
    return std::wcstol(monitor.name.c_str() + prefix.size(), nullptr, 10);
}

}  // namespace

void SetMonitorReader(MonitorReader reader) { g_reader = reader ? reader : EnumMonitorList; }

bool ReadMonitors(std::vector<MonitorInfo>& list, RECT& unionRect) {
    list.clear();
    unionRect = RECT{};
    if (!g_reader(list, unionRect)) return false;
    // stable_sort keeps the reader's order among equal numbers, for example among all monitors
    // that give 0.
    std::stable_sort(list.begin(), list.end(),
                     [](const MonitorInfo& a, const MonitorInfo& b) { return MonitorNumber(a) < MonitorNumber(b); });
    return true;
}

bool SameMonitors(const std::vector<MonitorInfo>& a, const std::vector<MonitorInfo>& b) {
    // Lists of different lengths differ. Order counts too, so the same monitors in another order
    // are reported as a change.
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const MonitorInfo& x, const MonitorInfo& y) {
        return x.name == y.name && x.device == y.device && x.x == y.x && x.y == y.y && x.width == y.width &&
               x.height == y.height && x.primary == y.primary;
    });
}
