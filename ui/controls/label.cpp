/*
 * Implements the label, which keeps DrawText style bits, colours, a font index and padding, and
 * draws its text inside the padded item rectangle. Setters invalidate so the next paint picks up
 * the change. Under autocalcwidth, a text change asks the parent to lay out again, and
 * EstimateSize then returns the measured text width plus padding. CurrentTextColor chooses the
 * colour for the current state; the edit box uses it too.
 */
#include "ui/controls/label.h"

#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

CLabelUI::CLabelUI() = default;

LPVOID CLabelUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"Label") == 0 ? this : CControlUI::GetInterface(pstrName);
}

void CLabelUI::SetTextStyle(UINT uStyle) {
    m_uTextStyle = uStyle;
    Invalidate();
}
void CLabelUI::SetTextColor(DWORD dwTextColor) {
    m_dwTextColor = dwTextColor;
    Invalidate();
}
void CLabelUI::SetDisabledTextColor(DWORD dwTextColor) {
    m_dwDisabledTextColor = dwTextColor;
    Invalidate();
}
void CLabelUI::SetFont(int index) {
    m_iFont = index;
    Invalidate();
}

void CLabelUI::SetTextPadding(RECT rc) {
    // Passes the value through UnitRect, while the textpadding attribute below stores its parsed
    // rect as given.
    m_textPadding = UnitRect(rc);
    Invalidate();
}

void CLabelUI::SetAutoCalcWidth(bool bAuto) {
    m_bAutoCalcWidth = bAuto;
    NeedParentUpdate();
}

// With autocalcwidth the width depends on the text, so the parent lays out again.
void CLabelUI::SetText(LPCTSTR pstrText) {
    CControlUI::SetText(pstrText);
    if (m_bAutoCalcWidth) NeedParentUpdate();
}

UiSizeF CLabelUI::EstimateSize(UiSizeF szAvailable) {
    // Width is the measured text plus horizontal padding; height stays the fixed height.
    if (!m_bAutoCalcWidth || !m_pManager) return CControlUI::EstimateSize(szAvailable);
    SIZE text = CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, m_sText, m_iFont, m_uTextStyle);
    const UiRectF padding = ExactRect(m_textPadding);
    return UiSizeF{text.cx + padding.left + padding.right, GetFixedSizeExact().cy};
}

void CLabelUI::DoEvent(TEventUI& event) { CControlUI::DoEvent(event); }

void CLabelUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"align")
        m_uTextStyle = ApplyHAlign(m_uTextStyle, pstrValue);
    else if (name == L"valign")
        m_uTextStyle = ApplyVAlign(m_uTextStyle, pstrValue);
    else if (name == L"endellipsis") {
        if (ParseBool(pstrValue))
            m_uTextStyle |= DT_END_ELLIPSIS;
        else
            m_uTextStyle &= ~DT_END_ELLIPSIS;
    } else if (name == L"wordbreak" || name == L"multiline") {
        // Wrapping and single-line are kept mutually exclusive.
        if (ParseBool(pstrValue))
            m_uTextStyle = (m_uTextStyle & ~DT_SINGLELINE) | DT_WORDBREAK;
        else
            m_uTextStyle = (m_uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE;
    } else if (name == L"font")
        SetFont(ParseInt(pstrValue));
    else if (name == L"textcolor")
        SetTextColor(ParseColor(pstrValue));
    else if (name == L"disabledtextcolor")
        SetDisabledTextColor(ParseColor(pstrValue));
    else if (name == L"textpadding") {
        m_textPadding = ToRectF(ParseRect(pstrValue));
        Invalidate();
    } else if (name == L"autocalcwidth")
        SetAutoCalcWidth(ParseBool(pstrValue));
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

// Zero means unset at each level, and a disabled label ignores stateColor. Example: enabled,
// stateColor 0 and no colour of its own give the manager's default font colour.
DWORD CLabelUI::CurrentTextColor(DWORD stateColor) const {
    if (!IsEnabled()) {
        if (m_dwDisabledTextColor) return m_dwDisabledTextColor;
        return m_pManager ? m_pManager->GetDefaultDisabledColor() : 0xFFA7A6AA;
    }
    if (stateColor) return stateColor;
    if (m_dwTextColor) return m_dwTextColor;
    return m_pManager ? m_pManager->GetDefaultFontColor() : 0xFF000000;
}

void CLabelUI::DrawLabelText(HDC hDC, DWORD color) {
    if (m_sText.IsEmpty()) return;
    RECT rc = m_rcItem;
    const RECT padding = GetTextPadding();
    rc.left += padding.left;
    rc.right -= padding.right;
    rc.top += padding.top;
    rc.bottom -= padding.bottom;
    UINT style = m_uTextStyle;
    // DrawText centres vertically only single lines; do it for wrapped text too.
    if ((style & DT_WORDBREAK) && (style & (DT_VCENTER | DT_BOTTOM))) {
        // Measures with DT_CALCRECT, then moves the top down by the spare height. Example: 40
        // pixels of space and 16 of text move the top 12 when centred and 24 at the bottom; taller
        // text starts at the top.
        RECT measure = rc;
        CRenderEngine::DrawText(hDC, m_pManager, measure, m_sText, color, m_iFont,
                                (style & ~(DT_VCENTER | DT_BOTTOM)) | DT_CALCRECT);
        int height = measure.bottom - measure.top, space = rc.bottom - rc.top;
        if (height < space) rc.top += (style & DT_BOTTOM) ? space - height : (space - height) / 2;
        style &= ~(DT_VCENTER | DT_BOTTOM);
    }
    // DT_NOPREFIX shows & literally instead of as an underline marker.
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont, style | DT_NOPREFIX);
}

void CLabelUI::PaintText(HDC hDC) { DrawLabelText(hDC, CurrentTextColor()); }

// Only DT_WORDBREAK, so wrapped text starts at the top with no vertical centring.
CTextUI::CTextUI() { m_uTextStyle = DT_WORDBREAK; }

LPVOID CTextUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"Text") == 0 ? this : CLabelUI::GetInterface(pstrName);
}

}  // namespace DuiLib
