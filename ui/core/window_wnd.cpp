/*
 * Ties a Win32 window to a C++ object and runs its modal loops. __WndProc finds the object through
 * the pointer stored in GWLP_USERDATA at WM_NCCREATE, lets a no-activate window answer activation
 * messages first, and passes everything else to the virtual HandleMessage. At WM_NCDESTROY it
 * unlinks window and object before OnFinalMessage; a WM_CLOSE during ShowModal stores the close
 * code through m_pModalResult. ShowModal pumps messages until its window is destroyed, keeping the
 * owner disabled meanwhile, and records the window in a shared list read by ModalDepth and
 * CloseModalWindows.
 */
#include "ui/core/window_wnd.h"

#include <algorithm>
#include <vector>

#include "common/logger.h"
#include "common/text_convert.h"
#include "ui/core/dpi_scale.h"
#include "ui/core/paint_manager.h"

namespace DuiLib {

namespace {

// The windows of the running ShowModal loops, outermost first. UI thread.
std::vector<HWND>& ModalWindows() {
    static std::vector<HWND> windows;
    return windows;
}

// Posted to a no-activate window that was activated all the same.
UINT HandActivationOnMessage() {
    // Registered once on first use; the system returns the same identifier for the same name, so
    // the posting and the recognising code agree.
    static const UINT message = RegisterWindowMessageW(L"DuiLibHandActivationOn");
    return message;
}

// A top-level window that the system would make active when the active one goes:
// shown, enabled, not minimised, neither a tool window nor a no-activate one.
bool MayTakeActivation(HWND hwnd) {
    const LONG_PTR style = GetWindowLongPtrW(hwnd, GWL_STYLE);
    const LONG_PTR ex = GetWindowLongPtrW(hwnd, GWL_EXSTYLE);
    // Child windows are excluded as well, so only top-level windows qualify.
    return (style & WS_VISIBLE) && !(style & (WS_DISABLED | WS_MINIMIZE | WS_CHILD)) &&
           !(ex & (WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE));
}

// The activation goes to the first window below hwnd that may take it, or to the
// desktop when there is none.
void HandActivationOn(HWND hwnd) {
    // Does nothing unless hwnd actually holds the foreground or the activation when the posted
    // message arrives.
    if (GetForegroundWindow() != hwnd && GetActiveWindow() != hwnd) return;
    // GW_HWNDNEXT walks the Z order downward, so the nearest eligible window below wins.
    HWND next = GetWindow(hwnd, GW_HWNDNEXT);
    while (next && !MayTakeActivation(next)) next = GetWindow(next, GW_HWNDNEXT);
    SetForegroundWindow(next ? next : GetDesktopWindow());
}

// What a no-activate window does with a message before its object sees it;
// true when the message is answered here.
bool HandleNoActivateMessage(HWND hwnd, UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    // A click answered with MA_NOACTIVATE does not activate the window.
    if (uMsg == WM_MOUSEACTIVATE) {
        *result = MA_NOACTIVATE;
        return true;
    }
    // Every change of place, whoever requests it, is forced to be non-activating.
    if (uMsg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(lParam)->flags |= SWP_NOACTIVATE;
    // The activation is undone later through a posted message, not inside WM_ACTIVATE, and the
    // WM_ACTIVATE itself still reaches the object.
    if (uMsg == WM_ACTIVATE && LOWORD(wParam) != WA_INACTIVE) PostMessageW(hwnd, HandActivationOnMessage(), 0, 0);
    if (uMsg != HandActivationOnMessage()) return false;
    HandActivationOn(hwnd);
    *result = 0;
    return true;
}

}  // namespace

bool IsNoActivateWindow(HWND hwnd) { return hwnd && (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_NOACTIVATE) != 0; }

CWindowWnd::~CWindowWnd() {
    if (m_hWnd && IsWindow(m_hWnd)) {
        HWND hwnd = m_hWnd;
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);  // no more calls into this object
        m_hWnd = nullptr;
        DestroyWindow(hwnd);
    }
}

bool CWindowWnd::RegisterWindowClass() {
    WNDCLASSEXW wc = {};
    wc.cbSize = sizeof(wc);
    HINSTANCE instance = CPaintManagerUI::GetInstance();
    // A class already registered under this name is reused as it stands, with the style and
    // procedure it was registered with.
    if (GetClassInfoExW(instance, GetWindowClassName(), &wc)) return true;
    wc.cbSize = sizeof(wc);
    wc.style = GetClassStyle();
    wc.lpfnWndProc = __WndProc;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.lpszClassName = GetWindowClassName();
    // A class registered by another caller in the meantime still counts as success.
    if (RegisterClassExW(&wc) || GetLastError() == ERROR_CLASS_ALREADY_EXISTS) return true;
    LogBoth("CWindowWnd::RegisterWindowClass", "RegisterClassExW %s error %lu",
            WideToUtf8(GetWindowClassName()).c_str(), GetLastError());
    return false;
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, const RECT rc, HMENU hMenu) {
    return Create(hwndParent, pstrName, dwStyle, dwExStyle, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top,
                  hMenu);
}

HWND CWindowWnd::Create(HWND hwndParent, LPCTSTR pstrName, DWORD dwStyle, DWORD dwExStyle, int x, int y, int cx, int cy,
                        HMENU hMenu) {
    // A second Create on a live window returns that window and ignores the new arguments.
    if (m_hWnd && IsWindow(m_hWnd)) return m_hWnd;
    if (!RegisterWindowClass()) return nullptr;
    // this is passed as the creation parameter and picked up at WM_NCCREATE to link the window to
    // the object.
    HWND hwnd = CreateWindowExW(dwExStyle, GetWindowClassName(), pstrName, dwStyle, x, y, cx, cy, hwndParent, hMenu,
                                CPaintManagerUI::GetInstance(), this);
    if (!hwnd) {
        LogBoth("CWindowWnd::Create", "CreateWindowExW %s error %lu", WideToUtf8(GetWindowClassName()).c_str(),
                GetLastError());
        // m_hWnd may already have been set at WM_NCCREATE before creation failed, for instance
        // when WM_CREATE answered -1.
        m_hWnd = nullptr;
    }
    return hwnd;
}

void CWindowWnd::ShowWindow(bool bShow, bool bTakeFocus) {
    if (!m_hWnd) return;
    ::ShowWindow(m_hWnd, bShow ? (bTakeFocus ? SW_SHOWNORMAL : SW_SHOWNOACTIVATE) : SW_HIDE);
}

UINT CWindowWnd::ShowModal() {
    if (!m_hWnd || !IsWindow(m_hWnd)) {
        LogBoth("CWindowWnd::ShowModal", "no window error");
        return static_cast<UINT>(-1);
    }
    HWND self = m_hWnd;
    HWND owner = GetWindow(self, GW_OWNER);
    UINT result = 0;
    // The result lives on this stack frame; __WndProc writes the Close code through this pointer
    // at WM_CLOSE.
    m_pModalResult = &result;
    ::ShowWindow(self, SW_SHOWNORMAL);
    if (owner) EnableWindow(owner, FALSE);
    MSG msg = {};
    bool quit = false;
    ModalWindows().push_back(self);
    // The loop ends when the window is destroyed, not when it is merely hidden.
    while (IsWindow(self)) {
        // WM_QUIT (0) or an error (-1) ends the loop; the quit is re-posted below so that
        // enclosing loops end too.
        if (GetMessageW(&msg, nullptr, 0, 0) <= 0) {
            quit = true;
            break;
        }
        if (!CPaintManagerUI::TranslateMessage(&msg)) {
            ::TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
    }
    auto& modal = ModalWindows();
    modal.erase(std::remove(modal.begin(), modal.end(), self), modal.end());
    // The object may have deleted itself with its window: touch it only while
    // the window is still there.
    if (IsWindow(self)) m_pModalResult = nullptr;
    if (owner) {
        EnableWindow(owner, TRUE);
        // Focus goes back to the owner only when the window was actually destroyed.
        if (!IsWindow(self)) SetFocus(owner);
    }
    if (quit) PostQuitMessage(static_cast<int>(msg.wParam));
    return result;
}

int CWindowWnd::ModalDepth() { return static_cast<int>(ModalWindows().size()); }

void CWindowWnd::CloseModalWindows() {
    const std::vector<HWND>& modal = ModalWindows();
    for (auto it = modal.rbegin(); it != modal.rend(); ++it)
        if (IsWindow(*it)) ::PostMessageW(*it, WM_CLOSE, 0, 0);
}

void CWindowWnd::Close(UINT nRet) {
    if (m_hWnd && IsWindow(m_hWnd)) ::PostMessageW(m_hWnd, WM_CLOSE, nRet, 0);
}

UINT CWindowWnd::ShowModalFrom(POINT parking, bool center) {
    if (!m_hWnd) return ShowModal();  // logs the missing window
    // parking is in layout units and is scaled by the window's own DPI.
    const POINT at = CDpiScale(CDpiScale::OfWindow(m_hWnd)).Scale(parking);
    SetWindowPos(m_hWnd, nullptr, at.x, at.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    if (center) CenterForModal();
    BringWindowToTop(m_hWnd);
    return ShowModal();
}

void CWindowWnd::CenterWindow() {
    if (!m_hWnd) return;
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    int w = rc.right - rc.left, h = rc.bottom - rc.top;
    HWND owner = GetWindow(m_hWnd, GW_OWNER);
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromWindow(owner && IsWindowVisible(owner) ? owner : m_hWnd, MONITOR_DEFAULTTONEAREST), &mi);
    RECT area = mi.rcWork;
    RECT center = area;
    if (owner && IsWindowVisible(owner) && !IsIconic(owner)) GetWindowRect(owner, &center);
    // Example: an owner at 100,100-900,700 and a 400x300 window give x = 500-200 = 300 and y =
    // 400-150 = 250.
    int x = (center.left + center.right) / 2 - w / 2;
    int y = (center.top + center.bottom) / 2 - h / 2;
    // Right and bottom are clamped before left and top, so a window larger than the work area
    // lines up with its top-left corner.
    if (x + w > area.right) x = area.right - w;
    if (x < area.left) x = area.left;
    if (y + h > area.bottom) y = area.bottom - h;
    if (y < area.top) y = area.top;
    SetWindowPos(m_hWnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CWindowWnd::SetIcon(UINT nRes) {
    if (!m_hWnd) return;
    HINSTANCE module = CPaintManagerUI::GetResourceDll();
    // Loaded at both the large and small system icon sizes; an icon that fails to load is not set.
    auto big = static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(nRes), IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                             GetSystemMetrics(SM_CYICON), LR_DEFAULTCOLOR));
    auto small =
        static_cast<HICON>(LoadImageW(module, MAKEINTRESOURCEW(nRes), IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                      GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    if (big) ::SendMessageW(m_hWnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (small) ::SendMessageW(m_hWnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

void CWindowWnd::ResizeClient(int cx, int cy) {
    if (!m_hWnd) return;
    RECT client = {}, window = {};
    if (!GetClientRect(m_hWnd, &client) || !GetWindowRect(m_hWnd, &window)) return;
    // Whatever frame the window has stays: the new size is the client plus it.
    int frameW = (window.right - window.left) - client.right;
    int frameH = (window.bottom - window.top) - client.bottom;
    // Example: an 820x640 window with an 800x600 client has a 20x40 frame, so ResizeClient(1000,
    // -1) makes it 1020x640.
    int w = (cx != -1 ? cx : client.right) + frameW;
    int h = (cy != -1 ? cy : client.bottom) + frameH;
    SetWindowPos(m_hWnd, nullptr, 0, 0, w, h, SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

LRESULT CWindowWnd::SendMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::SendMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::PostMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return ::PostMessageW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CWindowWnd::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcW(m_hWnd, uMsg, wParam, lParam);
}

LRESULT CALLBACK CWindowWnd::__WndProc(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
    CWindowWnd* self = nullptr;
    if (uMsg == WM_NCCREATE) {
        self = static_cast<CWindowWnd*>(reinterpret_cast<LPCREATESTRUCTW>(lParam)->lpCreateParams);
        // m_hWnd is set here, before CreateWindowExW returns, so the WM_NCCREATE and WM_CREATE
        // handlers can already use it.
        self->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    } else {
        self = reinterpret_cast<CWindowWnd*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    }
    // Messages that arrive before WM_NCCREATE, or after the link is cleared, find no object and go
    // to the default procedure.
    if (!self) return DefWindowProcW(hWnd, uMsg, wParam, lParam);
    LRESULT answered = 0;
    if (IsNoActivateWindow(hWnd) && HandleNoActivateMessage(hWnd, uMsg, wParam, lParam, &answered)) return answered;
    if (uMsg == WM_NCDESTROY) {
        // The object handles WM_NCDESTROY first. The link is then cut, and OnFinalMessage runs
        // last because it may delete the object; nothing touches self after it.
        LRESULT r = self->HandleMessage(uMsg, wParam, lParam);
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
        // Cleared only when it still names this handle.
        if (self->m_hWnd == hWnd) self->m_hWnd = nullptr;
        self->m_pModalResult = nullptr;
        self->OnFinalMessage(hWnd);  // may delete the object
        return r;
    }
    // During ShowModal, the wParam of WM_CLOSE is the code given to Close and becomes ShowModal's
    // result.
    if (uMsg == WM_CLOSE && self->m_pModalResult) {
        // Give the owner its input back before the window goes away.
        *self->m_pModalResult = static_cast<UINT>(wParam);
        HWND owner = GetWindow(hWnd, GW_OWNER);
        if (owner) EnableWindow(owner, TRUE);
        LRESULT r = self->HandleMessage(uMsg, wParam, lParam);
        if (IsWindow(hWnd) && owner && IsWindowVisible(hWnd)) EnableWindow(owner, FALSE);  // the close was refused
        return r;
    }
    return self->HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
