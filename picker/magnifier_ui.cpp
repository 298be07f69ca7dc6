// The picker's magnifier: the lens from the frame being painted, then its frame image.
#include "picker/magnifier_ui.h"

#include "picker/layouts/snapwick_names.h"

using namespace DuiLib;

// The name is compared without regard to case; any other name goes to the base control.
LPVOID CMagnifierUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, snapwick_names::kMagnifierInterface) == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

// The rectangle, side and cursor are kept for the next paint. The fixed position and size make the
// layout keep the control there, and SetPos moves it at once.
void CMagnifierUI::Place(const RECT& rect, bool below, POINT cursor) {
    m_rect = rect;
    m_below = below;
    m_cursor = cursor;
    SetFixedXY({rect.left, rect.top});
    SetFixedWidth(rect.right - rect.left);
    SetFixedHeight(rect.bottom - rect.top);
    SetPos(rect);
}

void CMagnifierUI::DoInit() {
    if (!m_pManager) return;
    // The images load only when a paint manager is attached. Without them, PaintFrame draws
    // nothing and the lens paints alone.
    m_frameBelow = m_pManager->GetImageEx(L"main/magnifierup.png");
    m_frameAbove = m_pManager->GetImageEx(L"main/magnifierdown.png");
}

void CMagnifierUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // The order matters. The window is put back first. The lens then copies from hDC what was
    // already painted beneath the control. The frame goes over the lens, and the base paints last.
    KeepCoveringDesktop();
    PaintLens(hDC);
    PaintFrame(hDC, rcPaint);
    CControlUI::DoPaint(hDC, rcPaint);
}

// The window keeps covering the whole desktop whatever moved it.
void CMagnifierUI::KeepCoveringDesktop() {
    RECT now = {};
    // Nothing is done without a picker window, when its rectangle cannot be read, or when it
    // already equals the desktop.
    if (!m_picker || !GetWindowRect(m_picker, &now) || EqualRect(&now, &m_desktop)) return;
    SetWindowPos(m_picker, nullptr, m_desktop.left, m_desktop.top, m_desktop.right - m_desktop.left,
                 m_desktop.bottom - m_desktop.top, SWP_NOZORDER);
}

// The square around the cursor (32 pixels at 96 DPI), each pixel shown kZoom
// times larger in the lens, cut round.
void CMagnifierUI::PaintLens(HDC hDC) {
    const CDpiScale& scale = GetDpiScale();
    // At 96 DPI, lens = 130 and side = 130 / 4 = 32 (integer division), so half = 16. A 32-pixel
    // square starting 16 pixels up and left of the cursor fills 130 pixels.
    const int lens = scale.Scale(kLensSide), side = lens / kZoom, half = side / 2;
    HDC memory = CreateCompatibleDC(hDC);
    HBITMAP bitmap = CreateCompatibleBitmap(hDC, lens, lens);
    HGDIOBJ old = SelectObject(memory, bitmap);
    // COLORONCOLOR drops or repeats pixels without blending, so each screen pixel shows as a sharp
    // block.
    SetStretchBltMode(memory, COLORONCOLOR);
    StretchBlt(memory, 0, 0, lens, lens, hDC, m_cursor.x - half, m_cursor.y - half, side, side, SRCCOPY);
    const int left = m_rect.left + scale.Scale(kLensLeft);
    // Below the cursor, the lens sits at the control's top; above it, the lens is dropped down
    // inside the control.
    const int top = m_below ? m_rect.top : m_rect.top + scale.Scale(kLensDropAbove);
    // The saved state takes the elliptic clip away again after the copy, so later painting on hDC
    // is not cut round.
    const int saved = SaveDC(hDC);
    HRGN round = CreateEllipticRgn(left, top, left + lens, top + lens);
    ExtSelectClipRgn(hDC, round, RGN_AND);
    BitBlt(hDC, left, top, lens, lens, memory, 0, 0, SRCCOPY);
    RestoreDC(hDC, saved);
    DeleteObject(round);
    // The bitmap is selected out before it is deleted.
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
}

void CMagnifierUI::PaintFrame(HDC hDC, const RECT& rcPaint) {
    const TImageInfo* frame = m_below ? m_frameBelow : m_frameAbove;
    if (!frame) return;
    // The frame is drawn at its image's own pixel size from the control's top-left, not stretched
    // to the control.
    const RECT at = {m_rect.left, m_rect.top, m_rect.left + frame->nX, m_rect.top + frame->nY};
    const RECT source = {0, 0, frame->nX, frame->nY};
    // With zero corners, the image is drawn in one piece rather than as nine parts.
    const RECT none = {0, 0, 0, 0};
    CRenderEngine::DrawImage(hDC, frame->hBitmap, at, rcPaint, source, none, frame->bAlpha);
}
