#include "ui/core/layered_surface.h"

#include <cstring>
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

CLayeredSurface::~CLayeredSurface() { FreeBuffer(); }

LPCTSTR CLayeredSurface::GetWindowClassName() const { return kSurfaceClass; }

bool CLayeredSurface::Create() {
    return CWindowWnd::Create(nullptr, L"", WS_POPUP, kSurfaceExStyle, 0, 0, 1, 1) != nullptr;
}

bool CLayeredSurface::SetBounds(const RECT& screen) {
    const SIZE size = {screen.right - screen.left, screen.bottom - screen.top};
    m_rcBounds = screen;
    if (m_pBits && size.cx == m_size.cx && size.cy == m_size.cy) return true;
    FreeBuffer();
    if (size.cx <= 0 || size.cy <= 0) return false;
    BITMAPINFO bmi = {};
    bmi.bmiHeader = {sizeof(BITMAPINFOHEADER), size.cx, -size.cy, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    void* bits = nullptr;
    m_hBitmap = CreateDIBSection(nullptr, &bmi, DIB_RGB_COLORS, &bits, nullptr, 0);
    m_hDC = m_hBitmap ? CreateCompatibleDC(nullptr) : nullptr;
    if (!m_hDC) {
        LogBoth("CLayeredSurface::SetBounds", "a buffer of %ldx%ld error", size.cx, size.cy);
        FreeBuffer();
        return false;
    }
    m_hOldBitmap = SelectObject(m_hDC, m_hBitmap);
    m_pBits = static_cast<DWORD*>(bits);
    m_size = size;
    memset(m_pBits, 0, static_cast<size_t>(size.cx) * size.cy * 4);
    return true;
}

bool CLayeredSurface::Push() {
    if (!m_hWnd || !m_pBits) return false;
    GdiFlush();
    POINT dst = {m_rcBounds.left, m_rcBounds.top};
    POINT src = {0, 0};
    SIZE size = m_size;
    BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    const bool moved = !EqualRect(&m_rcBounds, &m_rcPushed);
    if (UpdateLayeredWindow(m_hWnd, nullptr, moved ? &dst : nullptr, moved ? &size : nullptr, m_hDC, &src, 0, &blend,
                            ULW_ALPHA)) {
        m_rcPushed = m_rcBounds;
        return true;
    }
    LogBoth("CLayeredSurface::Push", "UpdateLayeredWindow error %lu", GetLastError());
    return false;
}

// Inserted after the nearest shown window above below that is not a surface,
// which keeps it in below's band; at the top of that band when there is none. Wine without a window manager restacks a
// window in X only when it comes to the very top, so surfaces over a window at the top each go to the top.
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

void CLayeredSurface::FreeBuffer() {
    if (m_hDC) {
        if (m_hOldBitmap) SelectObject(m_hDC, m_hOldBitmap);
        DeleteDC(m_hDC);
    }
    if (m_hBitmap) DeleteObject(m_hBitmap);
    m_hDC = nullptr;
    m_hBitmap = nullptr;
    m_hOldBitmap = nullptr;
    m_pBits = nullptr;
    m_size = {0, 0};
}

}  // namespace DuiLib
