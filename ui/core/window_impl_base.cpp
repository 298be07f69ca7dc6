/*
 * Gives every skinned window its common behaviour. WM_CREATE builds the layout from the skin into
 * the paint manager and then calls InitWindow; after that, control notifications are routed by
 * type to OnClick, OnSelectChanged and OnItemSelect. HandleMessage lets a caption drag of a
 * no-activate window take the mouse first, then offers the message to its own handlers, then
 * HandleCustomMessage, then the paint manager, then DefWindowProcW. The system frame is removed:
 * non-client sizing and painting are answered with nothing, and hit testing derives resize edges
 * and the drag band from the layout's size box and caption rectangle.
 */
#include "ui/core/window_impl_base.h"

#include <windowsx.h>

#include "common/logger.h"
#include "common/text_convert.h"
#include "ui/controls/control.h"
#include "ui/core/dialog_builder.h"

namespace DuiLib {

namespace {

void ShowLayoutFailureBox(const wchar_t* text, const wchar_t* caption) { MessageBoxW(nullptr, text, caption, MB_OK); }

// The notice is a function-local static, created with the message box on first use, so
// SetLayoutFailureNotice and OnCreate share one value for the whole process.
WindowImplBase::LayoutFailureNotice& LayoutFailure() {
    static WindowImplBase::LayoutFailureNotice notice = ShowLayoutFailureBox;
    return notice;
}

}  // namespace

void WindowImplBase::SetLayoutFailureNotice(LayoutFailureNotice notice) {
    // An empty function object counts as null here and puts the message box back, so OnCreate
    // never holds a notice it cannot call.
    LayoutFailure() = notice ? std::move(notice) : LayoutFailureNotice(ShowLayoutFailureBox);
}

WindowImplBase::~WindowImplBase() {
    // Destroy a live window while the paint manager still exists.
    if (m_hWnd && IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        // Clearing the user data first makes __WndProc pass the remaining messages, WM_NCDESTROY
        // included, straight to DefWindowProcW, so neither HandleMessage nor OnFinalMessage runs
        // on this half-destroyed object.
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
        m_hWnd = nullptr;
        DestroyWindow(hwnd);
    }
}

void WindowImplBase::Notify(TNotifyUI& msg) {
    // Any other notification type is ignored here; an override of Notify has to handle it.
    if (msg.sType == DUI_MSGTYPE_CLICK)
        OnClick(msg);
    else if (msg.sType == DUI_MSGTYPE_SELECTCHANGED)
        OnSelectChanged(msg);
    else if (msg.sType == DUI_MSGTYPE_ITEMSELECT)
        OnItemSelect(msg);
}

LRESULT WindowImplBase::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool&) {
    // Only Enter and Escape presses go on. bHandled is left untouched, so unless an override sets
    // it the key message is still dispatched after ResponseDefaultKeyEvent returns.
    if (uMsg == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) return ResponseDefaultKeyEvent(wParam);
    return 0;
}

bool WindowImplBase::IsInteractive(CControlUI* c) {
    // A point with no control under it counts as not interactive, so that spot of the caption band
    // drags the window.
    if (!c) return false;
    static const LPCTSTR kInterfaces[] = {L"Button", L"Edit",       L"Combo",    L"Slider",
                                          L"List",   L"IListOwner", L"ListItem", L"ScrollBar"};
    for (LPCTSTR name : kInterfaces)
        if (c->GetInterface(name)) return true;
    // A control that matches none of the listed interfaces still takes the mouse when it is a tab
    // stop.
    return (c->GetControlFlags() & UIFLAG_TABSTOP) != 0;
}

LRESULT WindowImplBase::OnCreate(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = true;
    LONG_PTR style = GetWindowLongPtrW(m_hWnd, GWL_STYLE);
    // Dropping WS_CAPTION and applying it with SWP_FRAMECHANGED makes the system recompute the
    // non-client area at once, which OnNcCalcSize then answers with none.
    SetWindowLongPtrW(m_hWnd, GWL_STYLE, (style & ~WS_CAPTION) | WS_CLIPSIBLINGS | WS_CLIPCHILDREN);
    SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_FRAMECHANGED);
    // The paint manager must be bound to the window before the builder, which receives it, creates
    // controls for it.
    m_PaintManager.Init(m_hWnd);
    m_PaintManager.AddPreMessageFilter(this);
    CDialogBuilder builder;
    CDuiString skin = GetSkinFile();
    CControlUI* root = builder.Create(skin, nullptr, this, &m_PaintManager);
    if (!root) {
        LogBoth("WindowImplBase::OnCreate", "%s: the layout %s could not be built error",
                WideToUtf8(GetWindowClassName()).c_str(), WideToUtf8(skin.Str()).c_str());
        const std::wstring text = std::wstring(L"加载资源文件失败：") + skin.Str();
        LayoutFailure()(text.c_str(), L"Duilib");
        return -1;  // CreateWindowEx fails; Create returns null
    }
    // The root is attached first, then notifications are registered, then InitWindow runs, so
    // InitWindow can already find controls by name.
    m_PaintManager.AttachDialog(root);
    m_PaintManager.AddNotifier(this);
    InitWindow();
    return 0;
}

LRESULT WindowImplBase::OnClose(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnDestroy(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnNcActivate(UINT, WPARAM wParam, LPARAM, bool& bHandled) {
    // Only a minimised window lets the message go on to the default procedure; otherwise it stays
    // handled here.
    if (IsIconic(m_hWnd)) bHandled = false;
    // A wParam of 0 asks whether the window may become inactive, and TRUE lets that happen; when
    // the window is being activated, the value is ignored.
    return wParam == 0 ? TRUE : FALSE;
}

// Answered as handled with 0: WM_NCCALCSIZE leaves the whole window rectangle as client area and
// WM_NCPAINT paints nothing, so no system frame or caption appears.
LRESULT WindowImplBase::OnNcCalcSize(UINT, WPARAM, LPARAM, bool&) { return 0; }
LRESULT WindowImplBase::OnNcPaint(UINT, WPARAM, LPARAM, bool&) { return 0; }

LRESULT WindowImplBase::OnNcHitTest(UINT, WPARAM, LPARAM lParam, bool&) {
    // The point arrives in screen coordinates and is tested against the client rectangle, so it is
    // converted first.
    POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
    ScreenToClient(m_hWnd, &pt);
    RECT client = {};
    GetClientRect(m_hWnd, &client);
    const RECT& box = m_PaintManager.GetSizeBox();
    // Resize edges apply only when the window is not maximised and the size box is non-zero.
    // Example: with a box of 4 on each side and an 800x600 client, (2,2) gives HTTOPLEFT, (2,300)
    // gives HTLEFT, (797,599) gives HTBOTTOMRIGHT, and (400,300) falls through to the caption
    // test.
    if (!IsZoomed(m_hWnd) && (box.left || box.top || box.right || box.bottom)) {
        bool top = pt.y < client.top + box.top, bottom = pt.y >= client.bottom - box.bottom;
        bool left = pt.x < client.left + box.left, right = pt.x >= client.right - box.right;
        if (top) return left ? HTTOPLEFT : right ? HTTOPRIGHT : HTTOP;
        if (bottom) return left ? HTBOTTOMLEFT : right ? HTBOTTOMRIGHT : HTBOTTOM;
        if (left) return HTLEFT;
        if (right) return HTRIGHT;
    }
    const RECT& caption = m_PaintManager.GetCaptionRect();
    // A negative caption bottom stretches the band to the bottom of the client; otherwise it is an
    // absolute y. Example: caption 0,0,0,36 on an 800-wide client gives a band of x 0..799 and y
    // 0..35.
    long bandBottom = caption.bottom < 0 ? client.bottom : caption.bottom;
    if (pt.x >= client.left + caption.left && pt.x < client.right - caption.right && pt.y >= caption.top &&
        pt.y < bandBottom) {
        // Interactive controls inside the band stay client area so they still get their clicks.
        if (!IsInteractive(m_PaintManager.FindControl(pt))) return HTCAPTION;
    }
    return HTCLIENT;
}

LRESULT WindowImplBase::OnGetMinMaxInfo(UINT, WPARAM, LPARAM lParam, bool&) {
    auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromWindow(m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    // Maximised, the window covers the work area, not the taskbar.
    info->ptMaxPosition = {mi.rcWork.left - mi.rcMonitor.left, mi.rcWork.top - mi.rcMonitor.top};
    // The position is relative to the monitor's origin. Example: a monitor of 0,0-1920,1080 with a
    // 40-pixel taskbar at the bottom gives a maximum size of 1920x1040 at 0,0.
    info->ptMaxSize = {mi.rcWork.right - mi.rcWork.left, mi.rcWork.bottom - mi.rcWork.top};
    SIZE mn = m_PaintManager.GetMinInfo(), mx = m_PaintManager.GetMaxInfo();
    // A zero or negative limit from the layout leaves the system's own tracking limit in place.
    if (mn.cx > 0) info->ptMinTrackSize.x = mn.cx;
    if (mn.cy > 0) info->ptMinTrackSize.y = mn.cy;
    if (mx.cx > 0) info->ptMaxTrackSize.x = mx.cx;
    if (mx.cy > 0) info->ptMaxTrackSize.y = mx.cy;
    return 0;
}

LRESULT WindowImplBase::OnMouseWheel(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnMouseHover(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnSize(UINT, WPARAM, LPARAM, bool& bHandled) {
    SIZE round = m_PaintManager.GetRoundCorner();
    // Skipped when minimised or when the layout sets no round corner, so the window keeps whatever
    // region it had.
    if (!IsIconic(m_hWnd) && (round.cx != 0 || round.cy != 0)) {
        RECT rc = {};
        GetWindowRect(m_hWnd, &rc);
        // The region starts at the window's own origin. The extra pixel is there because the right
        // and bottom coordinates given to CreateRoundRectRgn lie outside the region.
        HRGN region = CreateRoundRectRgn(0, 0, rc.right - rc.left + 1, rc.bottom - rc.top + 1, round.cx, round.cy);
        SetWindowRgn(m_hWnd, region, TRUE);  // the window owns the region from here
    }
    // WM_SIZE is left unhandled so it still reaches HandleCustomMessage, the paint manager and
    // DefWindowProcW.
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnChar(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnSysCommand(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnKeyDown(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnKillFocus(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnSetFocus(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnLButtonDown(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnLButtonUp(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnRButtonDown(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnRButtonUp(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}
LRESULT WindowImplBase::OnMouseMove(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

LRESULT WindowImplBase::OnDpiChanged(UINT, WPARAM wParam, LPARAM lParam, bool&) {
    // The paint manager moves the window only when KeepsPlaceOnDpiChange is false. bHandled stays
    // true, so DefWindowProcW does not act on the message afterwards.
    m_PaintManager.OnDpiChanged(wParam, lParam, !KeepsPlaceOnDpiChange());
    return 0;
}

LRESULT WindowImplBase::HandleCustomMessage(UINT, WPARAM, LPARAM, bool& bHandled) {
    bHandled = false;
    return 0;
}

// A no-activate window follows the cursor from a press on its caption until the
// button is released: the system's own move would activate it.
bool WindowImplBase::HandleCaptionDrag(UINT uMsg, WPARAM wParam) {
    // GetMessagePos gives the cursor's screen position at the last retrieved message. Example: a
    // window at 100,100 and a press at 130,110 store a grip of 30,10; a move to 200,150 then
    // places the window at 170,140.
    const DWORD at = GetMessagePos();
    const POINT cursor = {GET_X_LPARAM(at), GET_Y_LPARAM(at)};
    // Returning true for the caption press keeps it away from DefWindowProcW and its activating
    // move loop. Capture sends the following moves and the release here even when the cursor is
    // outside the window.
    if (uMsg == WM_NCLBUTTONDOWN && wParam == HTCAPTION && IsNoActivateWindow(m_hWnd)) {
        RECT rc = {};
        GetWindowRect(m_hWnd, &rc);
        m_captionGrip = {cursor.x - rc.left, cursor.y - rc.top};
        m_captionDrag = true;
        ::SetCapture(m_hWnd);
        return true;
    }
    // With no drag in progress, every message after the press test goes on unchanged.
    if (!m_captionDrag) return false;
    if (uMsg == WM_MOUSEMOVE) {
        SetWindowPos(m_hWnd, nullptr, cursor.x - m_captionGrip.x, cursor.y - m_captionGrip.y, 0, 0,
                     SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
        return true;
    }
    if (uMsg == WM_LBUTTONUP) {
        m_captionDrag = false;
        ::ReleaseCapture();
        return true;
    }
    // Losing capture ends the drag, but the message still goes on to the normal handlers.
    if (uMsg == WM_CAPTURECHANGED) m_captionDrag = false;
    return false;
}

LRESULT WindowImplBase::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (HandleCaptionDrag(uMsg, wParam)) return 0;
    LRESULT lRes = 0;
    // Starts as handled so each listed handler decides by clearing it; unlisted messages are
    // cleared by the default case.
    bool bHandled = true;
    switch (uMsg) {
        case WM_CREATE: lRes = OnCreate(uMsg, wParam, lParam, bHandled); break;
        case WM_CLOSE: lRes = OnClose(uMsg, wParam, lParam, bHandled); break;
        case WM_DESTROY: lRes = OnDestroy(uMsg, wParam, lParam, bHandled); break;
        case WM_NCACTIVATE: lRes = OnNcActivate(uMsg, wParam, lParam, bHandled); break;
        case WM_NCCALCSIZE: lRes = OnNcCalcSize(uMsg, wParam, lParam, bHandled); break;
        case WM_NCPAINT: lRes = OnNcPaint(uMsg, wParam, lParam, bHandled); break;
        case WM_NCHITTEST: lRes = OnNcHitTest(uMsg, wParam, lParam, bHandled); break;
        case WM_GETMINMAXINFO: lRes = OnGetMinMaxInfo(uMsg, wParam, lParam, bHandled); break;
        case WM_MOUSEWHEEL: lRes = OnMouseWheel(uMsg, wParam, lParam, bHandled); break;
        case WM_MOUSEHOVER: lRes = OnMouseHover(uMsg, wParam, lParam, bHandled); break;
        case WM_SIZE: lRes = OnSize(uMsg, wParam, lParam, bHandled); break;
        case WM_CHAR: lRes = OnChar(uMsg, wParam, lParam, bHandled); break;
        case WM_SYSCOMMAND: lRes = OnSysCommand(uMsg, wParam, lParam, bHandled); break;
        case WM_KEYDOWN: lRes = OnKeyDown(uMsg, wParam, lParam, bHandled); break;
        case WM_KILLFOCUS: lRes = OnKillFocus(uMsg, wParam, lParam, bHandled); break;
        case WM_SETFOCUS: lRes = OnSetFocus(uMsg, wParam, lParam, bHandled); break;
        case WM_LBUTTONDOWN: lRes = OnLButtonDown(uMsg, wParam, lParam, bHandled); break;
        case WM_LBUTTONUP: lRes = OnLButtonUp(uMsg, wParam, lParam, bHandled); break;
        case WM_RBUTTONDOWN: lRes = OnRButtonDown(uMsg, wParam, lParam, bHandled); break;
        case WM_RBUTTONUP: lRes = OnRButtonUp(uMsg, wParam, lParam, bHandled); break;
        case WM_MOUSEMOVE: lRes = OnMouseMove(uMsg, wParam, lParam, bHandled); break;
        case WM_DPICHANGED: lRes = OnDpiChanged(uMsg, wParam, lParam, bHandled); break;
        default: bHandled = false; break;
    }
    if (bHandled) return lRes;
    // The handle is saved because HandleCustomMessage may destroy the window and delete this
    // object. IsWindow on the saved handle then stops the chain before the paint manager is
    // touched.
    HWND hwnd = m_hWnd;
    bHandled = false;
    lRes = HandleCustomMessage(uMsg, wParam, lParam, bHandled);
    if (bHandled || !IsWindow(hwnd)) return lRes;
    // The paint manager gets the message before the default procedure; when it reports the message
    // consumed, the lRes it filled is returned.
    if (m_PaintManager.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
    return DefWindowProcW(hwnd, uMsg, wParam, lParam);
}

void WindowImplBase::OnFinalMessage(HWND) {
    // With the window gone, the paint manager stops delivering filtered messages, notifications
    // and timers to this object.
    m_PaintManager.RemovePreMessageFilter(this);
    m_PaintManager.RemoveNotifier(this);
    m_PaintManager.RemoveAllTimers();
}

}  // namespace DuiLib
