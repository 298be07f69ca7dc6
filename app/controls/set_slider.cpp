/*
 * Replaces CSliderUI's fore painting. PaintForeImage first repairs the range, then draws the fore
 * image, stretched into FilledBar or drawn whole, and then the thumb over it. PaintThumb is empty,
 * so the thumb is drawn only there, after the bar. The "foreimagedest" attribute supplies
 * FilledBar's rectangle, and DoEvent drops wheel events before the base class sees them.
 */
#include "app/controls/set_slider.h"

#include <algorithm>
#include <cwchar>

namespace DuiLib {

// The match on its own name ignores case; any other name falls to the base, so asking for a base
// interface still finds this control.
LPVOID SetSlider::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"SetSlider") == 0) return this;
    return CSliderUI::GetInterface(pstrName);
}

void SetSlider::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // The attribute name must match exactly. Through SetForeImageDest the parsed rectangle also
    // invalidates the control.
    if (wcscmp(pstrName, L"foreimagedest") == 0)
        SetForeImageDest(ParseRect(pstrValue));
    else
        CSliderUI::SetAttribute(pstrName, pstrValue);
}

void SetSlider::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL) return;
    CSliderUI::DoEvent(event);
}

// Keeps max above min, so FilledBar never divides by zero. For example, min 0 and max 0 make max
// 1, and a value of 5 then clamps to 1.
void SetSlider::NormaliseRange() {
    if (m_nMax <= m_nMin) m_nMax = m_nMin + 1;
    m_nValue = std::clamp(m_nValue, m_nMin, m_nMax);
}

// Example at scale 1: dest {0,8,200,12}, control left 10, top 20, width 200, range 0..100, value
// 25. The offset gives {10,28,210,32}, and right becomes 10 + 25*200/100 = 60. A vertical slider
// keeps the whole rectangle uncut.
RECT SetSlider::FilledBar() const {
    RECT bar = GetDpiScale().Scale(m_rcForeDest);
    OffsetRect(&bar, m_rcItem.left, m_rcItem.top);
    bar.right = std::min(bar.right, m_rcItem.right);
    bar.bottom = std::min(bar.bottom, m_rcItem.bottom);
    // The product is taken in long long so that a wide control with a large range cannot overflow
    // int.
    if (m_bHorizontal)
        bar.right = m_rcItem.left +
                    static_cast<LONG>(static_cast<long long>(m_nValue - m_nMin) * GetWidth() / (m_nMax - m_nMin));
    return bar;
}

bool SetSlider::PaintBar(HDC hDC) {
    // No fore image counts as drawn, so the thumb still paints. A failed draw makes PaintForeImage
    // skip the thumb.
    if (m_sForeImage.IsEmpty()) return true;
    return m_bStretchForeImage ? DrawImageAt(hDC, m_sForeImage, FilledBar()) : DrawImage(hDC, m_sForeImage);
}

// Draws the pushed image while captured, else the hot image while hovered, else the plain one. A
// state whose image is empty or fails to draw falls through to the next, all within the clipped
// rectangle.
void SetSlider::PaintThumbImage(HDC hDC) {
    RECT thumb = GetThumbRect();
    thumb.right = std::min(thumb.right, m_rcItem.right);
    thumb.bottom = std::min(thumb.bottom, m_rcItem.bottom);
    if ((m_uButtonState & UISTATE_CAPTURED) && !m_sThumbPushedImage.IsEmpty() &&
        DrawImageAt(hDC, m_sThumbPushedImage, thumb))
        return;
    if ((m_uButtonState & UISTATE_HOT) && !m_sThumbHotImage.IsEmpty() && DrawImageAt(hDC, m_sThumbHotImage, thumb))
        return;
    if (!m_sThumbImage.IsEmpty()) DrawImageAt(hDC, m_sThumbImage, thumb);
}

void SetSlider::PaintForeImage(HDC hDC) {
    NormaliseRange();
    if (!PaintBar(hDC)) return;
    PaintThumbImage(hDC);
}

}  // namespace DuiLib
