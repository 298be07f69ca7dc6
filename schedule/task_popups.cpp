// The repeat and cycle pop-ups: their controls from the editor's values, and the
// values handed back when they lose the focus.
#include "schedule/task_popups.h"

#include <cwchar>

#include "schedule/layouts/task_cycle_dlg_names.h"
#include "schedule/layouts/task_repeat_dlg_names.h"
#include "schedule/plan_add_task_dlg.h"
#include "schedule/task_info.h"

using namespace DuiLib;

namespace {

// Put in the repeat check box's user data when InitWindow ticks it. OnSelectChanged then clears
// the marker and returns on the next change from that box, instead of enabling the week column and
// ticking all seven days.
constexpr wchar_t kProgrammatic[] = L"ctrl_init";

RECT PrimaryWorkArea() {
    // The full screen size is used when GetMonitorInfoW fails.
    RECT area = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    MONITORINFO info = {sizeof info};
    if (GetMonitorInfoW(MonitorFromWindow(nullptr, MONITOR_DEFAULTTONEAREST), &info)) area = info.rcWork;
    return area;
}

// The editor's window, brought up together with the pop-up that takes the focus.
void ShowOnTop(HWND popup) {
    // SWP_NOMOVE and SWP_NOSIZE keep the clamped anchor and the layout size. The pop-up must then
    // hold the focus, because losing it is what commits its values and closes it.
    SetWindowPos(popup, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_SHOWWINDOW);
    SetForegroundWindow(popup);
    SetFocus(popup);
}

// A closing pop-up gives the activation back to the editor: otherwise Wine may
// activate another window, and the editor's next click only activates it.
void ReturnToEditor(HWND editor) {
    // Nothing is done when the editor is already in front.
    if (editor && IsWindow(editor) && GetForegroundWindow() != editor) SetForegroundWindow(editor);
}

// A control missing from the layout is null and never matches, even for a message whose sender is
// null.
bool IsSender(const TNotifyUI& msg, const CControlUI* control) { return control && msg.pSender == control; }

}  // namespace

// Each axis moves at most once. For a work area of 0 to 1920 and a width of 234, an x of 1800 ends
// at 1800 + 234 = 2034, past the right edge, so x becomes 1686.
POINT ClampPopupAnchor(POINT pt, SIZE size, const RECT& work) {
    if (pt.x < work.left)
        pt.x = work.left;
    else if (pt.x + size.cx > work.right)
        pt.x = work.right - size.cx;
    if (pt.y < work.top)
        pt.y = work.top;
    else if (pt.y + size.cy > work.bottom)
        pt.y = work.bottom - size.cy;
    return pt;
}

void TaskRepeatDlg::SetAnchor(POINT& pt, const CDpiScale& scale) {
    // scale.Scale turns the layout-unit size into pixels before the clamp.
    pt = ClampPopupAnchor(pt, scale.Scale(kRepeatPopupSize), PrimaryWorkArea());
}

// InitWindow reads m_items, so this call has to come before InitWindow runs.
void TaskRepeatDlg::SetRepeatText(const std::wstring& repeat) { m_items = SplitRepeat(repeat); }

void TaskRepeatDlg::SetNotifyWindow(HWND editor) {
    m_notifyWindow = editor;
    ShowOnTop(m_hWnd);
}

CDuiString TaskRepeatDlg::GetSkinFile() { return task_repeat_dlg_names::kLayout; }

void TaskRepeatDlg::InitWindow() {
    namespace names = task_repeat_dlg_names;
    m_pChkRepeat = FindNamed<CCheckBoxUI>(m_PaintManager, names::kChkRepeat);
    m_pVerWeek = FindNamed<CContainerUI>(m_PaintManager, names::kVerWeek);
    for (int day = 0; day < 7; ++day) m_pDays[day] = FindNamed<CCheckBoxUI>(m_PaintManager, names::kWeekdays[day]);
    // If any check box or the week container is missing, the controls keep their layout defaults.
    if (!m_pChkRepeat || !m_pVerWeek) return;
    for (CCheckBoxUI* day : m_pDays)
        if (!day) return;
    // The task repeats when the text holds any item. Items outside 0 to 6 tick no day.
    const bool repeats = !m_items.empty();
    if (repeats) m_pChkRepeat->SetUserData(kProgrammatic);
    m_pChkRepeat->SetCheck(repeats);
    m_pVerWeek->SetEnabled(repeats);
    for (const std::wstring& item : m_items) {
        const long day = wcstol(item.c_str(), nullptr, 10);
        if (day >= 0 && day <= 6) m_pDays[day]->SetCheck(true, false);
    }
}

void TaskRepeatDlg::SetWeekdays(bool ticked) {
    for (CCheckBoxUI* day : m_pDays)
        if (day) day->SetCheck(ticked, false);
}

bool TaskRepeatDlg::AnyDayTicked() const {
    for (CCheckBoxUI* day : m_pDays)
        if (day && day->GetCheck()) return true;
    return false;
}

void TaskRepeatDlg::OnSelectChanged(TNotifyUI& msg) {
    if (!m_pChkRepeat || !m_pVerWeek) return;
    if (IsSender(msg, m_pChkRepeat)) {
        if (m_pChkRepeat->GetUserData() == kProgrammatic) {
            m_pChkRepeat->SetUserData(L"");
            return;
        }
        // A change made by the user enables the week column and ticks or clears all seven days
        // together. The editor's date fields are hidden while repeat is on.
        const bool on = m_pChkRepeat->GetCheck();
        m_pVerWeek->SetEnabled(on);
        SetWeekdays(on);
        if (m_editor) m_editor->ShowDateFields(!on);
        return;
    }
    // A weekday change that leaves no day ticked turns repeat off, so repeat is not left on with
    // an empty week.
    if (!AnyDayTicked()) {
        m_pChkRepeat->SetCheck(false);
        m_pVerWeek->SetEnabled(false);
    }
}

std::wstring TaskRepeatDlg::BuildRepeatText() const {
    if (!m_pChkRepeat || !m_pChkRepeat->GetCheck()) return {};
    std::wstring text;
    // With days 1, 3 and 5 ticked, the text is "1,3,5," and pop_back drops the last comma. If
    // repeat is on but no day is ticked, the result is empty, the same as repeat off.
    for (int day = 0; day < 7; ++day)
        if (m_pDays[day] && m_pDays[day]->GetCheck()) text += std::to_wstring(day) + L",";
    if (!text.empty()) text.pop_back();
    return text;
}

LRESULT TaskRepeatDlg::OnKillFocus(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = true;
    // Losing the focus is the only commit: the editor gets the text, then the pop-up closes with
    // 1.
    if (m_editor) m_editor->SetRepeat(BuildRepeatText());
    Close(1);
    return 0;
}

LRESULT TaskRepeatDlg::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    // Activation goes back to the editor before the base class tears the window down.
    ReturnToEditor(m_notifyWindow);
    return WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
}

void TaskCycleDlg::SetAnchor(POINT& pt, const CDpiScale& scale) {
    pt = ClampPopupAnchor(pt, scale.Scale(kCyclePopupSize), PrimaryWorkArea());
}

void TaskCycleDlg::SetValues(bool cycle, int32_t count, bool manualStop) {
    // These are only stored here; InitWindow copies them into the controls.
    m_cycle = cycle;
    m_count = count;
    m_manualStop = manualStop;
}

void TaskCycleDlg::SetNotifyWindow(HWND editor) {
    m_notifyWindow = editor;
    ShowOnTop(m_hWnd);
}

CDuiString TaskCycleDlg::GetSkinFile() { return task_cycle_dlg_names::kLayout; }

void TaskCycleDlg::InitWindow() {
    namespace names = task_cycle_dlg_names;
    m_pChkCycle = FindNamed<CCheckBoxUI>(m_PaintManager, names::kChkCycle);
    m_pVerCycle = FindNamed<CContainerUI>(m_PaintManager, names::kVerCycle);
    m_pCycleTime = FindNamed<COptionUI>(m_PaintManager, names::kCycleTime);
    m_pCycleTimeEdit = FindNamed<CEditUI>(m_PaintManager, names::kCycleTimeEdit);
    m_pCycleHandle = FindNamed<COptionUI>(m_PaintManager, names::kCycleHandle);
    if (m_pChkCycle) m_pChkCycle->SetCheck(m_cycle);
    if (m_pVerCycle) m_pVerCycle->SetEnabled(m_cycle);
    // The two options are opposite choices: a counted cycle, or a cycle stopped by hand.
    if (m_pCycleTime) m_pCycleTime->Selected(!m_manualStop, false);
    if (m_pCycleTimeEdit) m_pCycleTimeEdit->SetText(std::to_wstring(m_count).c_str());
    if (m_pCycleHandle) m_pCycleHandle->Selected(m_manualStop, false);
}

void TaskCycleDlg::OnSelectChanged(TNotifyUI& msg) {
    if (IsSender(msg, m_pChkCycle) && m_pVerCycle) m_pVerCycle->SetEnabled(m_pChkCycle->GetCheck());
}

// A click into the count's edit moves the focus within the pop-up: it stays.
LRESULT TaskCycleDlg::OnKillFocus(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = true;
    POINT cursor = {};
    GetCursorPos(&cursor);
    // GetPos is in client coordinates, so the screen cursor is converted before the test.
    ScreenToClient(m_hWnd, &cursor);
    if (m_pCycleTimeEdit && PtInRect(&m_pCycleTimeEdit->GetPos(), cursor)) return 0;
    // All three controls are needed to hand the values back; without one, the pop-up closes and
    // hands nothing back. Count text with no leading digits is read as 0.
    if (m_editor && m_pChkCycle && m_pCycleTimeEdit && m_pCycleHandle)
        m_editor->SetCycle(m_pChkCycle->GetCheck(),
                           static_cast<int32_t>(wcstol(m_pCycleTimeEdit->GetText().Str().c_str(), nullptr, 10)),
                           m_pCycleHandle->IsSelected());
    Close(1);
    return 0;
}

LRESULT TaskCycleDlg::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    ReturnToEditor(m_notifyWindow);
    return WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
}
