/*
 * Draws and drives a scroll bar for one axis. m_nRange and m_nScrollPos size and place a thumb
 * inside the control's rectangle, and GetThumbRect is the one geometry source for DoEvent's hit
 * tests and drag travel and for DoPaint. A press on the thumb starts a drag and a press on the
 * track pages the owner container. A drag writes to the owner's scroll position when an owner is
 * set, and to the bar's own position when none is.
 */
#include "ui/controls/scrollbar.h"

#include <algorithm>

#include "ui/controls/container.h"
#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

CScrollBarUI::CScrollBarUI() = default;

LPVOID CScrollBarUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"ScrollBar") == 0 ? this : CControlUI::GetInterface(pstrName);
}

void CScrollBarUI::SetHorizontal(bool bHorizontal) { m_bHorizontal = bHorizontal; }

void CScrollBarUI::SetScrollRange(int nRange) {
    // A negative range counts as zero, and the position is pulled back inside it, so 0 <= position
    // <= range holds after either setter.
    m_nRange = std::max(0, nRange);
    m_nScrollPos = std::clamp(m_nScrollPos, 0, m_nRange);
    Invalidate();
}

void CScrollBarUI::SetScrollPos(int nPos) {
    m_nScrollPos = std::clamp(nPos, 0, m_nRange);
    Invalidate();
}

RECT CScrollBarUI::GetThumbRect() const {
    RECT rc = m_rcItem;
    int length = m_bHorizontal ? rc.right - rc.left : rc.bottom - rc.top;
    if (length <= 0) return rc;
    int view = length;
    // The view is taken as the bar's own length, so the thumb gets length*length/(length+range)
    // pixels, but never less than 20 layout units (or the whole length if shorter). Example:
    // length 200, range 200 gives 100 pixels; range 0 fills the bar.
    int thumb = std::max(std::min(length, GetDpiScale().Scale(20)),
                         static_cast<int>(static_cast<long long>(length) * view / (view + m_nRange)));
    int travel = length - thumb;
    // The position maps linearly onto the free travel, with 64-bit products. Example: travel 100,
    // range 200, position 50 gives offset 25.
    int offset = m_nRange > 0 ? static_cast<int>(static_cast<long long>(travel) * m_nScrollPos / m_nRange) : 0;
    if (m_bHorizontal) {
        rc.left += offset;
        rc.right = rc.left + thumb;
    } else {
        rc.top += offset;
        rc.bottom = rc.top + thumb;
    }
    return rc;
}

// Only this bar's axis is replaced; the owner keeps its position on the other axis.
void CScrollBarUI::ScrollOwnerTo(int pos) {
    if (!m_pOwner) {
        SetScrollPos(pos);
        return;
    }
    SIZE p = m_pOwner->GetScrollPos();
    if (m_bHorizontal)
        p.cx = pos;
    else
        p.cy = pos;
    m_pOwner->SetScrollPos(p);
}

void CScrollBarUI::DoEvent(TEventUI& event) {
    RECT thumb = GetThumbRect();
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            // The drag remembers the press point and position it is measured from; a track press
            // pages toward the side of the click.
            if (PtInRect(&thumb, event.ptMouse)) {
                m_uThumbState |= UISTATE_CAPTURED | UISTATE_PUSHED;
                m_ptDragStart = event.ptMouse;
                m_nDragStartPos = m_nScrollPos;
            } else if (m_pOwner) {
                bool before = m_bHorizontal ? event.ptMouse.x < thumb.left : event.ptMouse.y < thumb.top;
                before ? m_pOwner->PageUp() : m_pOwner->PageDown();
            }
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_uThumbState & UISTATE_CAPTURED) {
                int length = m_bHorizontal ? GetWidth() : GetHeight();
                int travel = length - (m_bHorizontal ? thumb.right - thumb.left : thumb.bottom - thumb.top);
                int moved = m_bHorizontal ? event.ptMouse.x - m_ptDragStart.x : event.ptMouse.y - m_ptDragStart.y;
                // Pixels moved convert by range/travel and add to the position at press, so
                // rounding never accumulates. Example: travel 100, range 200, moved 10 gives +20.
                // With zero travel nothing moves.
                if (travel > 0)
                    ScrollOwnerTo(m_nDragStartPos +
                                  static_cast<int>(static_cast<long long>(moved) * m_nRange / travel));
            } else {
                bool hot = PtInRect(&thumb, event.ptMouse) != FALSE;
                UINT state = hot ? (m_uThumbState | UISTATE_HOT) : (m_uThumbState & ~UISTATE_HOT);
                if (state != m_uThumbState) {
                    m_uThumbState = state;
                    Invalidate();
                }
            }
            return;
        case UIEVENT_BUTTONUP:
            m_uThumbState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uThumbState &= ~UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_SCROLLWHEEL:
            // Wheel input is passed to the owner unchanged; without an owner it is dropped.
            if (m_pOwner) m_pOwner->DoEvent(event);
            return;
        default: CControlUI::DoEvent(event);
    }
}

void CScrollBarUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // m_rcPaint becomes the visible part of the bar and clips the thumb image.
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;
    PaintBkColor(hDC);
    if (m_dwBackColor == 0) CRenderEngine::DrawColor(hDC, m_rcItem, m_dwTrackColor);
    PaintBkImage(hDC);
    RECT thumb = GetThumbRect();
    RECT inset = thumb;
    // The colour thumb is narrowed by 2 layout units on each side across the bar's thickness; an
    // image thumb fills the whole thumb rectangle.
    const int margin = GetDpiScale().Scale(2);
    if (m_bHorizontal)
        InflateRect(&inset, 0, -margin);
    else
        InflateRect(&inset, -margin, 0);
    // An empty state image falls back to the normal one; if that is empty or fails to draw, the
    // state's flat colour is painted.
    const CDuiString& image = (m_uThumbState & UISTATE_PUSHED) && !m_sThumbPushedImage.IsEmpty() ? m_sThumbPushedImage
                              : (m_uThumbState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty()     ? m_sThumbHotImage
                                                                                                 : m_sThumbNormalImage;
    if (!image.IsEmpty() && CRenderEngine::DrawImageString(hDC, m_pManager, thumb, m_rcPaint, image)) return;
    DWORD color = (m_uThumbState & UISTATE_PUSHED) ? m_dwThumbPushedColor
                  : (m_uThumbState & UISTATE_HOT)  ? m_dwThumbHotColor
                                                   : m_dwThumbColor;
    CRenderEngine::DrawColor(hDC, inset, color);
}

void CScrollBarUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // width, height and thickness all set the thickness in layout units, at least 1.
    if (name == L"width" || name == L"height" || name == L"thickness")
        m_thickness = std::max(1, ParseInt(pstrValue));
    else if (name == L"trackcolor")
        m_dwTrackColor = ParseColor(pstrValue);
    else if (name == L"thumbcolor")
        m_dwThumbColor = ParseColor(pstrValue);
    else if (name == L"thumbhotcolor")
        m_dwThumbHotColor = ParseColor(pstrValue);
    else if (name == L"thumbpushedcolor")
        m_dwThumbPushedColor = ParseColor(pstrValue);
    else if (name == L"thumbnormalimage")
        m_sThumbNormalImage = pstrValue;
    else if (name == L"thumbhotimage")
        m_sThumbHotImage = pstrValue;
    else if (name == L"thumbpushedimage")
        m_sThumbPushedImage = pstrValue;
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace DuiLib
