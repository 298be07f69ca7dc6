#include "ui/core/layered_surface.h"

#include <cwchar>

#include "common/logger.h"

namespace DuiLib {

namespace {

constexpr wchar_t kSurfaceClass[] = L"DuiLayeredSurface";
constexpr DWORD kSurfaceExStyle = WS_EX_LAYERED | WS_EX_TRANSPARENT | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE;

bool IsTopMost(HWND hwnd) { return (GetWindowLongPtrW(hwnd, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0; }

bool IsSurface(HWND hwnd) {
    wchar_t name[32] = {};
    return GetClassNameW(hwnd, name, 32) && wcscmp(name, kSurfaceClass) == 0;
}

}  // namespace

LPCTSTR CLayeredSurface::GetWindowClassName() const { return kSurfaceClass; }

bool CLayeredSurface::Create() {
    return CWindowWnd::Create(nullptr, L"", WS_POPUP, kSurfaceExStyle, 0, 0, 1, 1) != nullptr;
}

bool CLayeredSurface::SetBounds(const RECT& screen) {
    const int width = screen.right - screen.left, height = screen.bottom - screen.top;
    m_rcBounds = screen;
    if (m_buffer.IsValid() && width == m_buffer.width() && height == m_buffer.height()) return true;
    if (m_buffer.Create(nullptr, width, height)) return true;
    LogBoth("CLayeredSurface::SetBounds", "a buffer of %dx%d error", width, height);
    return false;
}

bool CLayeredSurface::Push() {
    if (!m_hWnd || !m_buffer.IsValid()) return false;
    GdiFlush();
    POINT dst = {m_rcBounds.left, m_rcBounds.top};
    POINT src = {0, 0};
    SIZE size = GetSize();
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool moved = !EqualRect(&m_rcBounds, &m_rcPushed);
    if (UpdateLayeredWindow(m_hWnd, nullptr, moved ? &dst : nullptr, moved ? &size : nullptr, m_buffer.dc(), &src, 0,
                            &blend, ULW_ALPHA)) {
        m_rcPushed = m_rcBounds;
        return true;
    }
    LogBoth("CLayeredSurface::Push", "UpdateLayeredWindow error %lu", GetLastError());
    return false;
}

// Inserted after the nearest shown window above below that is not a surface,
// which keeps it in below's band; at the top of that band when there is none.
// Wine without a window manager restacks a window in X only when it comes to
// the very top, so surfaces over a window at the top each go to the top.
void CLayeredSurface::ShowAbove(HWND below) {
    if (!m_hWnd || !below) return;
    const bool topmost = IsTopMost(below);
    HWND after = GetWindow(below, GW_HWNDPREV);
    while (after && (!IsWindowVisible(after) || IsSurface(after))) after = GetWindow(after, GW_HWNDPREV);
    if (!after || IsTopMost(after) != topmost) after = topmost ? HWND_TOPMOST : HWND_TOP;
    const UINT keep = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    if (IsTopMost(m_hWnd) && !topmost) SetWindowPos(m_hWnd, HWND_NOTOPMOST, 0, 0, 0, 0, keep);
    SetWindowPos(m_hWnd, after, 0, 0, 0, 0, keep | SWP_SHOWWINDOW);
}

void CLayeredSurface::Hide() {
    if (m_hWnd && IsWindowVisible(m_hWnd)) ::ShowWindow(m_hWnd, SW_HIDE);
}

LRESULT CLayeredSurface::HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) {
    if (uMsg == WM_NCHITTEST) return HTTRANSPARENT;
    if (uMsg == WM_MOUSEACTIVATE) return MA_NOACTIVATE;
    return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
}

}  // namespace DuiLib
