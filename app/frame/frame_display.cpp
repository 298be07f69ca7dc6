// A display change: the monitors, their union and what depends on them are read
// again, so that the monitor menu lists the monitors there are, presets centre on
// the desktop there is and the next recording takes the screen as it is now. A
// recording under way keeps its area and its file's size (what lies off the new
// desktop records black) and the user is told.
#include "app/display_change.h"
#include "app/record_tip_texts.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/record_globals.h"
#include "common/text_convert.h"

namespace {
constexpr char kWhere[] = "CVistrelFrame::OnDisplayChange";
}  // namespace

// UI thread, at WM_DISPLAYCHANGE and WM_DPICHANGED.
void CVistrelFrame::OnDisplayChange() {
    std::vector<MonitorInfo> monitors;
    RECT desktop = {};
    if (!ReadMonitors(monitors, desktop)) {
        LogBoth(kWhere, "EnumMonitorList error: the monitors are kept as they were");
        return;
    }
    if (SameMonitors(monitors, m_monitors) && EqualRect(&desktop, &m_rcMonitorUnion)) return;
    m_monitors = std::move(monitors);
    m_rcMonitorUnion = desktop;
    LogBoth(kWhere, "[monitors]%zu [desktop]%ld,%ld,%ld,%ld", m_monitors.size(), desktop.left, desktop.top,
            desktop.right, desktop.bottom);
    SetControlVisible(m_pMonitorSet, m_monitors.size() >= 2);
    FollowChosenMonitor();
    if (g_recordeState != _StopState) {
        LogBoth(kWhere, "a recording is under way: it keeps its area");
        ShowRecordTip(record_tips::kScreenChangedWhileRecording, L"RecordTipDialog");
    }
}

// The monitor chosen for full screen is found again by its name (its place or size
// may be new); when it is gone, full screen takes the whole desktop.
void CVistrelFrame::FollowChosenMonitor() {
    if (IsRectEmpty(&m_rcFullScreen)) return;
    m_rcFullScreen = RECT{};
    for (const MonitorInfo& m : m_monitors)
        if (m.name == m_strMonitorSel) m_rcFullScreen = MonitorRect(m);
    if (g_recordeState == _StopState && g_userSelMode == kSelModeFullScreen) g_rcSnapwick = FullScreenRect();
}
