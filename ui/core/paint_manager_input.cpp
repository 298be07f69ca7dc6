// The paint manager's message handling: painting messages, mouse and keyboard
// input turned into control events, focus, capture, tooltips and timers.
#include <windows.h>
#include <commctrl.h>
#include <windowsx.h>

#include <algorithm>
#include <map>

#include "ui/controls/control.h"
#include "ui/core/paint_manager.h"
#include "ui/core/paint_manager_internal.h"
#include "ui/core/window_wnd.h"

namespace DuiLib {

namespace {

// What a fired thread timer is sent to: the manager, its control, and the id the caller chose.
// Entries are keyed by the id the system gave.
struct TimerEntry {
    CPaintManagerUI* manager;
    CControlUI* control;
    UINT id;
};

std::map<UINT_PTR, TimerEntry>& Timers() {
    // thread_local: each UI thread has its own table, because thread timers fire on the thread
    // that set them.
    static thread_local std::map<UINT_PTR, TimerEntry> timers;
    return timers;
}

// Hover, leave and context-menu messages are counted as mouse messages here, so HandleMouse
// receives them.
bool IsMouseMessage(UINT uMsg) {
    return (uMsg >= WM_MOUSEFIRST && uMsg <= WM_MOUSELAST) || uMsg == WM_MOUSEHOVER || uMsg == WM_MOUSELEAVE ||
           uMsg == WM_CONTEXTMENU;
}

}  // namespace

// wKeyState is the low word of wParam, which holds the MK_ flags for mouse messages. Callers with
// other meanings overwrite it.
TEventUI CPaintManagerUI::MakeEvent(int type, POINT pt, WPARAM wParam, LPARAM lParam) const {
    TEventUI event;
    event.Type = type;
    event.ptMouse = pt;
    event.wParam = wParam;
    event.lParam = lParam;
    event.dwTimestamp = GetTickCount();
    event.wKeyState = static_cast<WORD>(wParam);
    return event;
}

void CPaintManagerUI::DispatchEvent(CControlUI* pControl, TEventUI& event) {
    if (!pControl) return;
    // pSender is set to the control that receives the event.
    event.pSender = pControl;
    pControl->Event(event);
}

// Returns true when the message is handled, with lRes as its result. Returning false lets the
// window procedure carry on.
bool CPaintManagerUI::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    if (!m_hWndPaint) return false;
    CDispatchScope scope(this);
    // A copy is iterated, so a filter may add or remove filters while the loop runs.
    std::vector<IMessageFilterUI*> filters = m_messageFilters;
    for (IMessageFilterUI* filter : filters) {
        bool handled = false;
        LRESULT r = filter->MessageHandler(uMsg, wParam, lParam, handled);
        // If a filter destroyed the manager, the handler stops and reports the message handled
        // without touching any member.
        if (!scope.Alive()) return true;
        if (handled) {
            lRes = r;
            return true;
        }
    }
    // This message id is only known at run time, so it cannot be a case label below.
    if (uMsg == LayeredPaintMessage()) {
        PaintLayered();
        return true;
    }
    switch (uMsg) {
        // Nonzero tells Windows the background is erased; the paint pass covers the whole area.
        case WM_ERASEBKGND: lRes = 1; return true;
        case WM_PAINT: OnPaint(); return true;
        case WM_PRINTCLIENT: {
            UpdateLayout();
            RECT rc = {};
            GetClientRect(m_hWndPaint, &rc);
            // Lays out and then paints the tree into the DC passed in wParam, over the whole
            // client area.
            PaintTree(reinterpret_cast<HDC>(wParam), rc);
            return true;
        }
        case WM_SIZE:
            if (m_pRoot) m_pRoot->NeedUpdate();
            m_bUpdateNeeded = true;
            Invalidate();
            // Returns false, so default handling also sees the size change.
            return false;
        case WM_WINDOWPOSCHANGED:
            // A layered window repaints only when its size changed, not on a move alone.
            if (m_bLayered && !(reinterpret_cast<WINDOWPOS*>(lParam)->flags & SWP_NOSIZE)) Invalidate();
            return false;
        case WM_GETMINMAXINFO: {
            auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
            // Only positive limits override the system's; zero leaves the system value.
            if (m_szMinWindow.cx > 0) info->ptMinTrackSize.x = m_szMinWindow.cx;
            if (m_szMinWindow.cy > 0) info->ptMinTrackSize.y = m_szMinWindow.cy;
            if (m_szMaxWindow.cx > 0) info->ptMaxTrackSize.x = m_szMaxWindow.cx;
            if (m_szMaxWindow.cy > 0) info->ptMaxTrackSize.y = m_szMaxWindow.cy;
            return false;
        }
        case WM_DESTROY:
            // Timers and the tooltip are removed before the window goes away.
            RemoveAllTimers();
            HideToolTip();
            return false;
        case WM_SETCURSOR: {
            // Only the client area is handled here; borders and captions keep the system cursors.
            if (LOWORD(lParam) != HTCLIENT) return false;
            POINT pt = {};
            GetCursorPos(&pt);
            ScreenToClient(m_hWndPaint, &pt);
            // While a button is held, the pressed control sets the cursor even if the pointer has
            // left it.
            CControlUI* control = m_pEventClick ? m_pEventClick : FindControl(pt);
            if (!control) return false;
            if (control->GetControlFlags() & UIFLAG_SETCURSOR) {
                TEventUI event = MakeEvent(UIEVENT_SETCURSOR, pt, wParam, lParam);
                DispatchEvent(control, event);
                lRes = TRUE;
                return true;
            }
            if (control->GetCursor()) {
                ::SetCursor(LoadCursorW(nullptr, control->GetCursor()));
                lRes = TRUE;
                return true;
            }
            return false;
        }
        // The capture flag stays true only if capture moved to this window.
        case WM_CAPTURECHANGED: m_bMouseCapture = reinterpret_cast<HWND>(lParam) == m_hWndPaint; return false;
        case WM_DPICHANGED:
            OnDpiChanged(wParam, lParam);
            lRes = 0;
            return true;
        default: break;
    }
    if (IsMouseMessage(uMsg)) return HandleMouse(uMsg, wParam, lParam, lRes);
    if (uMsg == WM_KEYDOWN || uMsg == WM_KEYUP || uMsg == WM_CHAR || uMsg == WM_SYSKEYDOWN)
        return HandleKeys(uMsg, wParam, lParam, lRes);
    return false;
}

bool CPaintManagerUI::HandleMouse(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    CDispatchScope scope(this);
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    switch (uMsg) {
        case WM_MOUSEMOVE: {
            if (!m_bMouseTracking) {
                // Hover and leave notices fire once per request, so tracking is armed again on the
                // first move after each one.
                TRACKMOUSEEVENT tme = {sizeof(tme), TME_HOVER | TME_LEAVE, m_hWndPaint, HOVER_DEFAULT};
                TrackMouseEvent(&tme);
                m_bMouseTracking = true;
            }
            m_ptLastMousePos = pt;
            CControlUI* control = FindControl(pt);
            if (control != m_pTooltipControl) HideToolTip();
            TEventUI event = MakeEvent(UIEVENT_MOUSEMOVE, pt, wParam, lParam);
            // While a button is held, hover stays on the pressed control.
            if (!m_pEventClick) SetHover(control, event);
            if (!scope.Alive()) return true;
            // The pressed control receives the moves, even outside its bounds; otherwise the
            // control under the pointer does.
            CControlUI* target = m_pEventClick ? m_pEventClick : control;
            if (target) DispatchEvent(target, event);
            return false;
        }
        case WM_MOUSEHOVER: {
            // The hover notice ended the tracking request; the next move arms it again.
            m_bMouseTracking = false;
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            TEventUI event = MakeEvent(UIEVENT_MOUSEHOVER, pt, wParam, lParam);
            DispatchEvent(control, event);
            if (scope.Alive()) ShowToolTip(control);
            return true;
        }
        case WM_MOUSELEAVE: {
            m_bMouseTracking = false;
            HideToolTip();
            // SetHover sets the event type itself, so the type of this base event does not matter.
            if (!m_pEventClick) SetHover(nullptr, MakeEvent(UIEVENT_MOUSELEAVE, pt, wParam, lParam));
            return false;
        }
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            HideToolTip();
            // The paint window takes the keyboard first, so key messages arrive here.
            FocusPaintWindow();
            m_ptLastMousePos = pt;
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            m_pEventClick = control;
            control->SetFocus();
            // SetFocus runs handlers that may destroy the manager or replace the pressed control.
            // In either case the press is dropped.
            if (!scope.Alive() || m_pEventClick != control) return true;
            // Capture makes the button-up arrive even if the pointer leaves the window.
            SetCapture();
            TEventUI event =
                MakeEvent(uMsg == WM_LBUTTONDOWN ? UIEVENT_BUTTONDOWN : UIEVENT_DBLCLICK, pt, wParam, lParam);
            DispatchEvent(control, event);
            return false;
        }
        case WM_LBUTTONUP: {
            m_ptLastMousePos = pt;
            CControlUI* control = m_pEventClick;
            // Cleared before ReleaseCapture, whose WM_CAPTURECHANGED comes back through this
            // handler. The up handlers then see no pressed control.
            m_pEventClick = nullptr;
            ReleaseCapture();
            if (!scope.Alive() || !control) return false;
            TEventUI event = MakeEvent(UIEVENT_BUTTONUP, pt, wParam, lParam);
            DispatchEvent(control, event);
            // Hover was frozen during the press, so it is worked out again at the release point.
            if (scope.Alive()) SetHover(FindControl(pt), MakeEvent(UIEVENT_MOUSEMOVE, pt, wParam, lParam));
            return false;
        }
        case WM_RBUTTONDOWN: {
            HideToolTip();
            FocusPaintWindow();
            m_ptLastMousePos = pt;
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            // A right press sets neither the pressed control nor capture, so its up goes to
            // whatever control is under the pointer.
            control->SetFocus();
            if (!scope.Alive()) return true;
            TEventUI event = MakeEvent(UIEVENT_RBUTTONDOWN, pt, wParam, lParam);
            DispatchEvent(control, event);
            return false;
        }
        case WM_RBUTTONUP: {
            m_ptLastMousePos = pt;
            CControlUI* control = FindControl(pt);
            if (!control) return false;
            TEventUI up = MakeEvent(UIEVENT_RBUTTONUP, pt, wParam, lParam);
            DispatchEvent(control, up);
            if (!scope.Alive()) return true;
            control = FindControl(pt);  // the handler may have changed the tree
            if (!control) return true;
            TEventUI menu = MakeEvent(UIEVENT_CONTEXTMENU, pt, wParam, lParam);
            DispatchEvent(control, menu);
            return true;  // the menu event is sent; no WM_CONTEXTMENU from DefWindowProc
        }
        case WM_CONTEXTMENU: {
            if (lParam != -1 || !m_pFocus) return false;  // only the keyboard's menu key comes here
            // The key has no position, so the event carries the last mouse position and goes to
            // the focused control.
            TEventUI event = MakeEvent(UIEVENT_CONTEXTMENU, m_ptLastMousePos, 0, 0);
            DispatchEvent(m_pFocus, event);
            return true;
        }
        case WM_MOUSEWHEEL: {
            POINT client = pt;
            // Wheel messages give screen coordinates, unlike the other mouse messages.
            ScreenToClient(m_hWndPaint, &client);
            CControlUI* control = FindControl(client);
            if (!control) return false;
            int delta = GET_WHEEL_DELTA_WPARAM(wParam);
            TEventUI event =
                MakeEvent(UIEVENT_SCROLLWHEEL, client, MAKEWPARAM(delta < 0 ? SB_LINEDOWN : SB_LINEUP, 0), lParam);
            // MakeEvent took the key state from the SB_ code above, so it is replaced with the
            // real modifier flags.
            event.wKeyState = GET_KEYSTATE_WPARAM(wParam);
            DispatchEvent(control, event);
            lRes = 0;
            return true;
        }
        default: return false;
    }
}

void CPaintManagerUI::SetHover(CControlUI* pControl, const TEventUI& base) {
    // Moving within the same control sends no events.
    if (pControl == m_pEventHover) return;
    CDispatchScope scope(this);
    CControlUI* old = m_pEventHover;
    // Updated before the leave event, so its handlers already see the new hover control.
    m_pEventHover = pControl;
    if (old) {
        TEventUI leave = base;
        leave.Type = UIEVENT_MOUSELEAVE;
        DispatchEvent(old, leave);
        if (!scope.Alive()) return;
    }
    // The leave handler may have moved hover elsewhere, so the enter event is sent only if hover
    // is still this control.
    if (pControl && m_pEventHover == pControl) {
        TEventUI enter = base;
        enter.Type = UIEVENT_MOUSEENTER;
        DispatchEvent(pControl, enter);
    }
}

bool CPaintManagerUI::HandleKeys(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    CDispatchScope scope(this);
    if (uMsg == WM_KEYDOWN && wParam == VK_TAB) {
        // Tab is used here and never sent to a control. GetKeyState >= 0 means Shift is up, so the
        // move is forward; Shift held moves backward.
        SetNextTabControl(GetKeyState(VK_SHIFT) >= 0);
        return true;
    }
    if (!m_pFocus) return false;
    int type = uMsg == WM_KEYDOWN ? UIEVENT_KEYDOWN
               : uMsg == WM_KEYUP ? UIEVENT_KEYUP
               : uMsg == WM_CHAR  ? UIEVENT_CHAR
                                  : UIEVENT_SYSKEY;
    TEventUI event = MakeEvent(type, m_ptLastMousePos, wParam, lParam);
    // For WM_CHAR this is the character; for key messages, the virtual-key code.
    event.chKey = static_cast<TCHAR>(wParam);
    // The mouse flags are replaced with the Ctrl and Shift state. A negative GetKeyState means the
    // key is down.
    event.wKeyState = 0;
    if (GetKeyState(VK_CONTROL) < 0) event.wKeyState |= MK_CONTROL;
    if (GetKeyState(VK_SHIFT) < 0) event.wKeyState |= MK_SHIFT;
    DispatchEvent(m_pFocus, event);
    lRes = 0;
    // WM_SYSKEYDOWN returns false so default handling, such as Alt menus, still runs.
    return uMsg != WM_SYSKEYDOWN;
}

// A press gives the window the keyboard, unless it is one that never takes the
// activation (the focus would activate it).
void CPaintManagerUI::FocusPaintWindow() {
    if (::GetFocus() != m_hWndPaint && !IsNoActivateWindow(m_hWndPaint)) ::SetFocus(m_hWndPaint);
}

void CPaintManagerUI::SetFocus(CControlUI* pControl, bool bFocusWnd) {
    // Only a visible window is given the keyboard.
    if (bFocusWnd && m_hWndPaint && IsWindowVisible(m_hWndPaint)) FocusPaintWindow();
    if (pControl == m_pFocus) return;
    CDispatchScope scope(this);
    CControlUI* old = m_pFocus;
    // Cleared before the kill-focus event, so its handlers see no focused control.
    m_pFocus = nullptr;
    if (old) {
        TEventUI event = MakeEvent(UIEVENT_KILLFOCUS, m_ptLastMousePos, 0, 0);
        DispatchEvent(old, event);
        if (!scope.Alive()) return;
        SendNotify(old, DUI_MSGTYPE_KILLFOCUS);
        if (!scope.Alive()) return;
    }
    // A null, detached, hidden or disabled control leaves focus empty, so SetFocus(nullptr) clears
    // it.
    if (!pControl || !pControl->GetManager() || !pControl->IsVisible() || !pControl->IsEnabled()) return;
    m_pFocus = pControl;
    TEventUI event = MakeEvent(UIEVENT_SETFOCUS, m_ptLastMousePos, 0, 0);
    DispatchEvent(pControl, event);
    if (!scope.Alive()) return;
    SendNotify(pControl, DUI_MSGTYPE_SETFOCUS);
}

bool CPaintManagerUI::SetNextTabControl(bool bForward) {
    if (!m_pRoot) return false;
    std::vector<CControlUI*> stops;
    // The callback always returns null, so the search visits every visible control. It collects
    // enabled tab stops in tree order.
    m_pRoot->FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            if ((control->GetControlFlags() & UIFLAG_TABSTOP) && control->IsEnabled())
                static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
            return nullptr;
        },
        &stops, UIFIND_VISIBLE | UIFIND_ME_FIRST);
    if (stops.empty()) return false;
    auto it = std::find(stops.begin(), stops.end(), m_pFocus);
    size_t index = 0;
    if (it != stops.end()) {
        size_t at = static_cast<size_t>(it - stops.begin());
        // The index wraps around. With 3 stops, forward from index 2 gives 0, and backward from 0
        // gives 2.
        index = bForward ? (at + 1) % stops.size() : (at + stops.size() - 1) % stops.size();
    } else if (!bForward) {
        index = stops.size() - 1;
    }
    SetFocus(stops[index]);
    return true;
}

void CPaintManagerUI::SetCapture() {
    ::SetCapture(m_hWndPaint);
    m_bMouseCapture = true;
}

void CPaintManagerUI::ReleaseCapture() {
    // Released only if this window still holds capture, so another window's capture is not
    // dropped.
    if (m_bMouseCapture && ::GetCapture() == m_hWndPaint) ::ReleaseCapture();
    m_bMouseCapture = false;
}

void CPaintManagerUI::ShowToolTip(CControlUI* pControl) {
    if (!pControl) return;
    CDuiString tip = pControl->GetToolTip();
    if (tip.IsEmpty()) return;
    // The tooltip window is made once, with one tool whose id is the paint window. That tool is
    // reused for every control.
    if (!m_hwndTooltip) {
        INITCOMMONCONTROLSEX icc = {sizeof(icc), ICC_WIN95_CLASSES};
        InitCommonControlsEx(&icc);
        m_hwndTooltip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                        WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT, CW_USEDEFAULT,
                                        CW_USEDEFAULT, CW_USEDEFAULT, m_hWndPaint, nullptr, GetInstance(), nullptr);
        if (!m_hwndTooltip) return;
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
        info.hwnd = m_hWndPaint;
        info.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
        // The text is empty at creation; the real text is set on each show below.
        info.lpszText = const_cast<LPWSTR>(L"");
        SendMessageW(m_hwndTooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
        SendMessageW(m_hwndTooltip, TTM_SETMAXTIPWIDTH, 0, 400);
    }
    TOOLINFOW info = {};
    info.cbSize = sizeof(info);
    info.uFlags = TTF_IDISHWND | TTF_TRACK | TTF_ABSOLUTE;
    info.hwnd = m_hWndPaint;
    info.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
    info.lpszText = const_cast<LPWSTR>(tip.GetData());
    SendMessageW(m_hwndTooltip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    POINT pt = {};
    GetCursorPos(&pt);
    // Tracking position in screen coordinates: 12 pixels right of and 20 below the cursor.
    // TTF_ABSOLUTE places the tip exactly there.
    SendMessageW(m_hwndTooltip, TTM_TRACKPOSITION, 0, MAKELPARAM(pt.x + 12, pt.y + 20));
    SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, TRUE, reinterpret_cast<LPARAM>(&info));
    m_pTooltipControl = pControl;
}

void CPaintManagerUI::HideToolTip() {
    // Deactivated only if a tip was shown; the control pointer is cleared either way.
    if (m_hwndTooltip && m_pTooltipControl) {
        TOOLINFOW info = {};
        info.cbSize = sizeof(info);
        info.hwnd = m_hWndPaint;
        info.uId = reinterpret_cast<UINT_PTR>(m_hWndPaint);
        SendMessageW(m_hwndTooltip, TTM_TRACKACTIVATE, FALSE, reinterpret_cast<LPARAM>(&info));
    }
    m_pTooltipControl = nullptr;
}

void CALLBACK CPaintManagerUI::TimerProc(HWND, UINT, UINT_PTR idEvent, DWORD) {
    auto it = Timers().find(idEvent);
    if (it == Timers().end()) {
        ::KillTimer(nullptr, idEvent);
        return;
    }
    // Copied, because the handler may kill this timer and erase its entry.
    TimerEntry entry = it->second;
    CDispatchScope scope(entry.manager);
    TEventUI event = entry.manager->MakeEvent(UIEVENT_TIMER, entry.manager->m_ptLastMousePos, entry.id, 0);
    entry.manager->DispatchEvent(entry.control, event);
}

bool CPaintManagerUI::SetTimer(CControlUI* pControl, UINT nTimerID, UINT uElapse) {
    if (!pControl) return false;
    // Setting the same control and id again first stops the old timer.
    KillTimer(pControl, nTimerID);
    // Thread timers get ids from the system: they cannot clash with the window's own.
    UINT_PTR id = ::SetTimer(nullptr, 0, uElapse, TimerProc);
    if (!id) return false;
    // Keyed by the system's id; nTimerID is kept to hand back in the event's wParam.
    Timers()[id] = TimerEntry{this, pControl, nTimerID};
    return true;
}

bool CPaintManagerUI::KillTimer(CControlUI* pControl, UINT nTimerID) {
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end(); ++it) {
        // The loop returns right after the erase, so the invalidated iterator is never used again.
        if (it->second.manager == this && it->second.control == pControl && it->second.id == nTimerID) {
            ::KillTimer(nullptr, it->first);
            timers.erase(it);
            return true;
        }
    }
    return false;
}

void CPaintManagerUI::KillTimer(CControlUI* pControl) {
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();) {
        if (it->second.manager == this && it->second.control == pControl) {
            ::KillTimer(nullptr, it->first);
            // erase returns the next iterator, so removal and advancing happen in one step.
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
}

void CPaintManagerUI::RemoveAllTimers() {
    auto& timers = Timers();
    for (auto it = timers.begin(); it != timers.end();) {
        // Only this manager's timers are stopped; other managers' timers on the same thread stay
        // running.
        if (it->second.manager == this) {
            ::KillTimer(nullptr, it->first);
            it = timers.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace DuiLib
