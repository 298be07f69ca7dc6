#include "overlay/region/sel_area_ui.h"

#include <cstring>

#include "overlay/region/sel_outline.h"
#include "overlay/region/sel_outline_painter.h"

LPVOID CSelAreaUI::GetInterface(LPCTSTR pstrName) {
    if (pstrName && wcscmp(pstrName, kSelAreaInterface) == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

void CSelAreaUI::DoInit() {
    if (!m_pManager) return;
    GetWindowRect(m_pManager->GetPaintWindow(), &m_rcWindow);
    // The window's own size covers its client area wherever it stands on the desktop.
    m_nPaintWidth = m_rcWindow.right - m_rcWindow.left;
    m_nPaintHeight = m_rcWindow.bottom - m_rcWindow.top;
    SetMouseEnabled(false);  // the mouse goes where it went while the control was a dot
}

void CSelAreaUI::SetPos(RECT rc, bool bNeedInvalidate) {
    if (m_nPaintWidth > 0 && m_nPaintHeight > 0) rc = RECT{0, 0, m_nPaintWidth, m_nPaintHeight};
    CControlUI::SetPos(rc, bNeedInvalidate);
}

// The control is a dot in the layout but paints the whole window: only the old
// and the new outline change, the rest of it is clear.
void CSelAreaUI::SetSelRect(int left, int top, int right, int bottom) {
    const RECT before = m_rcSel;
    m_rcSel = RECT{left, top, right, bottom};
    if (!m_pManager) return;
    for (const RECT& rc : OutlineStrips(before)) m_pManager->Invalidate(rc);
    for (const RECT& rc : OutlineStrips(m_rcSel)) m_pManager->Invalidate(rc);
}

void CSelAreaUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    const RECT all = {0, 0, m_nPaintWidth, m_nPaintHeight};
    RECT clip = {};
    if (IntersectRect(&clip, &rcPaint, &all) &&
        (m_canvas.IsValid() || m_canvas.Create(hDC, m_nPaintWidth, m_nPaintHeight))) {
        GdiFlush();
        const size_t rowBytes = static_cast<size_t>(clip.right - clip.left) * 4;
        for (LONG y = clip.top; y < clip.bottom; ++y)
            memset(m_canvas.bits() + (static_cast<size_t>(y) * m_nPaintWidth + clip.left) * 4, 0, rowBytes);
        PaintSelOutline(m_canvas.bits(), m_nPaintWidth, m_nPaintHeight, m_rcSel, clip);
        BLENDFUNCTION blend = {AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
        const int w = clip.right - clip.left, h = clip.bottom - clip.top;
        AlphaBlend(hDC, clip.left, clip.top, w, h, m_canvas.dc(), clip.left, clip.top, w, h, blend);
    }
    CControlUI::DoPaint(hDC, rcPaint);
}
