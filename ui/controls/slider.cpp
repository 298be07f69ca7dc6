/*
 * Holds an integer between m_nMin and m_nMax and maps it to a thumb along one axis, left to right
 * or bottom to top. GetThumbRect turns the value into pixels and ValueAt turns a mouse point back
 * into a value; DoEvent uses both for clicks, drags and the wheel. m_nValueAtPress holds the value
 * when an interaction starts, and NotifyIfChanged compares against it, so a drag sends one
 * notification at release. PaintStatusImage draws the filled fore image, then the thumb over it.
 */
#include "ui/controls/slider.h"

#include <algorithm>

#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

CSliderUI::CSliderUI() { m_uTextStyle = DT_SINGLELINE | DT_CENTER | DT_VCENTER; }

LPVOID CSliderUI::GetInterface(LPCTSTR pstrName) {
    // Also answers to "Progress", so a request for that interface gets this control.
    if (_wcsicmp(pstrName, L"Slider") == 0 || _wcsicmp(pstrName, L"Progress") == 0) return this;
    return CLabelUI::GetInterface(pstrName);
}

UINT CSliderUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_SETCURSOR : 0; }

void CSliderUI::SetHorizontal(bool bHorizontal) {
    m_bHorizontal = bHorizontal;
    Invalidate();
}
// The value is not re-clamped when a bound moves; GetThumbRect and PaintForeImage clamp it as they
// read it.
void CSliderUI::SetMinValue(int nMin) {
    m_nMin = nMin;
    Invalidate();
}
void CSliderUI::SetMaxValue(int nMax) {
    m_nMax = nMax;
    Invalidate();
}

void CSliderUI::SetValue(int nValue) {
    // If max is below min the upper bound collapses to min, so the value is pinned to min and
    // std::clamp never sees an inverted range.
    int hi = std::max(m_nMin, m_nMax);
    m_nValue = std::clamp(nValue, m_nMin, hi);
    Invalidate();
}

void CSliderUI::SetEnabled(bool bEnable) {
    CLabelUI::SetEnabled(bEnable);
    // Clearing every state bit keeps a captured or hot look from lingering once disabled.
    if (!IsEnabled()) m_uButtonState = 0;
}

RECT CSliderUI::GetThumbRect() const {
    // range is at least 1 so the divisions below never divide by zero; value is clamped and made
    // relative to min.
    int range = std::max(1, m_nMax - m_nMin);
    int value = std::clamp(m_nValue, m_nMin, std::max(m_nMin, m_nMax)) - m_nMin;
    const SIZE thumb = GetThumbSize();
    if (m_bHorizontal) {
        int travel = std::max(0, GetWidth() - static_cast<int>(thumb.cx));
        // Example: width 110, thumb 10, range 0..100, value 50: travel 100, so the left edge sits
        // 50 pixels in. The thumb is centred across the other axis.
        int left = m_rcItem.left + static_cast<int>(static_cast<long long>(travel) * value / range);
        int top = (m_rcItem.top + m_rcItem.bottom - thumb.cy) / 2;
        return RECT{left, top, left + thumb.cx, top + thumb.cy};
    }
    int travel = std::max(0, GetHeight() - static_cast<int>(thumb.cy));
    // Vertical sliders grow upward: the minimum puts the thumb at the bottom.
    int top = m_rcItem.bottom - thumb.cy - static_cast<int>(static_cast<long long>(travel) * value / range);
    int left = (m_rcItem.left + m_rcItem.right - thumb.cx) / 2;
    return RECT{left, top, left + thumb.cx, top + thumb.cy};
}

int CSliderUI::ValueAt(POINT pt) const {
    int range = m_nMax - m_nMin;
    if (range <= 0) return m_nMin;
    const SIZE thumb = GetThumbSize();
    if (m_bHorizontal) {
        int travel = GetWidth() - thumb.cx;
        if (travel <= 0) return m_nMin;
        // The offset runs to the thumb's centre, and adding travel/2 rounds to the nearest value.
        // Example: thumb 10, travel 100, range 100, pointer 55 pixels in: offset 50, (5000+50)/100
        // = 50.
        int offset = pt.x - m_rcItem.left - thumb.cx / 2;
        return std::clamp(m_nMin + static_cast<int>((static_cast<long long>(offset) * range + travel / 2) / travel),
                          m_nMin, m_nMax);
    }
    int travel = GetHeight() - thumb.cy;
    if (travel <= 0) return m_nMin;
    int offset = m_rcItem.bottom - pt.y - thumb.cy / 2;
    return std::clamp(m_nMin + static_cast<int>((static_cast<long long>(offset) * range + travel / 2) / travel), m_nMin,
                      m_nMax);
}

void CSliderUI::NotifyIfChanged() {
    // The baseline moves to the sent value, so a repeat call without a further change stays
    // silent.
    if (m_nValue == m_nValueAtPress) return;
    m_nValueAtPress = m_nValue;
    if (m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_VALUECHANGED, m_nValue);
}

void CSliderUI::DoEvent(TEventUI& event) {
    if (ForwardMouseWhenDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
        case UIEVENT_DBLCLICK:
            if (!IsEnabled()) return;
            m_nValueAtPress = m_nValue;
            m_uButtonState |= UISTATE_CAPTURED | UISTATE_PUSHED;
            {
                RECT thumb = GetThumbRect();
                // A track click jumps to the pointer; a thumb click keeps the value, so grabbing
                // the thumb does not shift it.
                if (!PtInRect(&thumb, event.ptMouse)) SetValue(ValueAt(event.ptMouse));
            }
            Invalidate();
            return;
        case UIEVENT_MOUSEMOVE:
            if (m_uButtonState & UISTATE_CAPTURED) {
                // While captured the thumb's centre follows the pointer, clamped to the range by
                // ValueAt; nothing is sent until release.
                SetValue(ValueAt(event.ptMouse));
            } else {
                RECT thumb = GetThumbRect();
                UINT state =
                    PtInRect(&thumb, event.ptMouse) ? (m_uButtonState | UISTATE_HOT) : (m_uButtonState & ~UISTATE_HOT);
                if (state != m_uButtonState) {
                    m_uButtonState = state;
                    Invalidate();
                }
            }
            return;
        case UIEVENT_BUTTONUP:
            if (m_uButtonState & UISTATE_CAPTURED) {
                m_uButtonState &= ~(UISTATE_CAPTURED | UISTATE_PUSHED);
                Invalidate();
                NotifyIfChanged();
            }
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_SCROLLWHEEL:
            if (!IsEnabled()) return;
            m_nValueAtPress = m_nValue;
            // SB_LINEUP raises the value by one step, anything else lowers it; the wheel notifies
            // at once, against the value just before this turn.
            SetValue(m_nValue + (LOWORD(event.wParam) == SB_LINEUP ? m_nStep : -m_nStep));
            NotifyIfChanged();
            return;
        case UIEVENT_SETCURSOR: ::SetCursor(LoadCursorW(nullptr, m_cursor ? m_cursor : IDC_ARROW)); return;
        default: CLabelUI::DoEvent(event);
    }
}

void CSliderUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"min")
        SetMinValue(ParseInt(pstrValue));
    else if (name == L"max")
        SetMaxValue(ParseInt(pstrValue));
    else if (name == L"value")
        SetValue(ParseInt(pstrValue));
    else if (name == L"step")
        SetChangeStep(ParseInt(pstrValue));
    else if (name == L"hor")
        SetHorizontal(ParseBool(pstrValue));
    else if (name == L"isstretchfore")
        SetStretchForeImage(ParseBool(pstrValue));
    else if (name == L"foreimage")
        SetForeImage(pstrValue);
    else if (name == L"thumbimage")
        SetThumbImage(pstrValue);
    else if (name == L"thumbhotimage")
        SetThumbHotImage(pstrValue);
    else if (name == L"thumbpushedimage")
        SetThumbPushedImage(pstrValue);
    else if (name == L"thumbsize") {
        // Stored as written, in layout units, whereas SetThumbSize takes window pixels through
        // UnitSize.
        SIZE thumb = ParseSize(pstrValue);
        m_thumb = {static_cast<double>(thumb.cx), static_cast<double>(thumb.cy)};
        Invalidate();
    } else
        CLabelUI::SetAttribute(pstrName, pstrValue);
}

void CSliderUI::PaintStatusImage(HDC hDC) {
    PaintForeImage(hDC);
    PaintThumb(hDC);
}

void CSliderUI::PaintForeImage(HDC hDC) {
    if (m_sForeImage.IsEmpty() || !m_pManager) return;
    int range = std::max(1, m_nMax - m_nMin);
    int value = std::clamp(m_nValue, m_nMin, std::max(m_nMin, m_nMax)) - m_nMin;
    if (value <= 0) return;
    // The filled part: the slider cut at the value.
    TDrawInfo info = CRenderEngine::ParseDrawInfo(m_sForeImage);
    RECT fill = m_rcItem;
    const long w = fill.right - fill.left, h = fill.bottom - fill.top;
    // Example: width 200, range 100, value 30: fill.right = left + 60.
    if (m_bHorizontal)
        fill.right = fill.left + static_cast<LONG>(static_cast<long long>(w) * value / range);
    else
        fill.top = fill.bottom - static_cast<LONG>(static_cast<long long>(h) * value / range);
    // Without stretching, the source is cropped by the same fraction so the image keeps its scale.
    // If the image is not found, info stays as parsed and the image is stretched into fill.
    if (!m_bStretchForeImage) {
        const TImageInfo* image = m_pManager->GetImageEx(info.sImageName, info.sResType);
        if (image) {
            RECT src = info.bHasSource ? info.rcSource : RECT{0, 0, 0, 0};
            if (!info.bHasSource) {  // the whole image, in layout units
                // With no source rectangle the whole image is used, its pixel size divided by its
                // scale to give layout units.
                src.right = RoundPixel(image->nX / image->fScale);
                src.bottom = RoundPixel(image->nY / image->fScale);
            }
            long sw = src.right - src.left, sh = src.bottom - src.top;
            if (m_bHorizontal)
                src.right = src.left + sw * value / range;
            else
                src.top = src.bottom - sh * value / range;
            info.rcSource = src;
            info.bHasSource = true;
        }
    }
    info.bHasDest = false;
    CRenderEngine::DrawImage(hDC, m_pManager, fill, m_rcPaint, info);
}

void CSliderUI::PaintThumb(HDC hDC) {
    RECT thumb = GetThumbRect();
    // A thumb larger than the control is clipped at the right and bottom edges.
    thumb.right = std::min(thumb.right, m_rcItem.right);
    thumb.bottom = std::min(thumb.bottom, m_rcItem.bottom);
    // Each state image falls through to the next when empty or not drawn; the pushed image follows
    // the captured bit.
    if ((m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty() &&
        DrawImageAt(hDC, m_sThumbPushedImage, thumb))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty() && DrawImageAt(hDC, m_sThumbHotImage, thumb))
        return;
    if (!m_sThumbImage.IsEmpty() && DrawImageAt(hDC, m_sThumbImage, thumb)) return;
    if (m_sThumbImage.IsEmpty() && m_sForeImage.IsEmpty() && m_sBkImage.IsEmpty()) {
        // A slider without images still shows where it stands.
        RECT track = m_rcItem;
        int mid = (track.top + track.bottom) / 2, half = GetDpiScale().Scale(1);
        CRenderEngine::DrawColor(hDC, {track.left, mid - half, track.right, mid + half}, 0xFFC8C8C8);
        CRenderEngine::DrawColor(hDC, thumb, IsEnabled() ? 0xFF4EA4FD : 0xFFA7A6AA);
    }
}

}  // namespace DuiLib
