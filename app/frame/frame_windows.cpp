// The windows the frame owns. Each slot is cleared when its window object goes,
// so no code reads a window object after it is gone. The rule for when the
// region frame shows.
#include "app/vistrel_frame.h"

#include "app/camera_wnd.h"
#include "app/recording_ui/toolbar_wnd.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "overlay/region/sel_area_wnd.h"

void CVistrelFrame::ForgetWindowAddress(const void* window) {
    if (!window) return;
    if (static_cast<const void*>(m_pToolbarWnd) == window) m_pToolbarWnd = nullptr;
    if (static_cast<const void*>(m_pCountdownWnd) == window) m_pCountdownWnd = nullptr;
    if (static_cast<const void*>(m_pSettingDlg) == window) m_pSettingDlg = nullptr;
    if (static_cast<const void*>(m_pDrawBoardWnd) == window) m_pDrawBoardWnd = nullptr;
    if (static_cast<const void*>(m_pCameraWnd) == window) m_pCameraWnd = nullptr;
}

HWND CVistrelFrame::ToolbarWindow() const { return m_pToolbarWnd ? m_pToolbarWnd->GetHWND() : nullptr; }

HWND CVistrelFrame::CameraWindow() const { return m_pCameraWnd ? m_pCameraWnd->GetHWND() : nullptr; }

HWND CVistrelFrame::SelAreaWindow() const { return m_pSelAreaWnd ? m_pSelAreaWnd->GetHWND() : nullptr; }

bool CVistrelFrame::SelAreaBelongsShown() const {
    if (m_bArmed) return false;        // the countdown: the recording's windows come at its end
    if (g_recordeState != _StopState)  // never around the whole screen, where it would be recorded
        return m_recordArea.mode == kSelModeRegion && CSettingData::GetInstance()->GetSettings().Check_Border;
    return g_userSelMode != kSelModeSoundOnly;
}

// A minimised frame counts as hidden.
void CVistrelFrame::ApplySelAreaRule() {
    HWND selArea = SelAreaWindow();
    if (!selArea) return;
    const bool show = SelAreaBelongsShown();
    const bool picking = m_pickerProcess && WaitForSingleObject(m_pickerProcess, 0) == WAIT_TIMEOUT;
    if (show && IsIconic(selArea) && picking) return;  // the picker's answer brings it back
    const bool shown = IsWindowVisible(selArea) && !IsIconic(selArea);
    if (show != shown) ShowSelArea(show);
}
