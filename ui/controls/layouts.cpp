/*
 * Lays out vertical and horizontal stacks and a tab container. Both stacks share StackChildren,
 * whose Axis maps the stacking (main) and cross directions onto height or width. It first sums the
 * fixed sizes and paddings, then shares the leftover space among children whose estimated main
 * size is zero, and places each child in exact pixels offset by the scroll. Each stack's SetPos
 * may run it a second time after ProcessScrollBar. The tab layout keeps m_iCurSel and makes only
 * that child visible.
 */
#include "ui/controls/layouts.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/scrollbar.h"
#include "ui/core/paint_manager.h"

namespace DuiLib {

namespace {

// One direction's view of a layout: "main" is the stacking axis.
struct Axis {
    // True stacks top to bottom, making the main axis the height and the cross axis the width.
    bool vertical;
    double Main(const UiSizeF& s) const { return vertical ? s.cy : s.cx; }
    double Cross(const UiSizeF& s) const { return vertical ? s.cx : s.cy; }
    double PadBefore(const UiRectF& r) const { return vertical ? r.top : r.left; }
    double PadAfter(const UiRectF& r) const { return vertical ? r.bottom : r.right; }
    double CrossBefore(const UiRectF& r) const { return vertical ? r.left : r.top; }
    double CrossAfter(const UiRectF& r) const { return vertical ? r.right : r.bottom; }
    double MinMain(CControlUI* c) const { return Main(c->GetMinSizeExact()); }
    double MaxMain(CControlUI* c) const { return Main(c->GetMaxSizeExact()); }
    double MinCross(CControlUI* c) const { return Cross(c->GetMinSizeExact()); }
    double MaxCross(CControlUI* c) const { return Cross(c->GetMaxSizeExact()); }
};

// The lower bound wins when lo > hi because max is applied last: Clamp(5, 10, 8) is 10.
double Clamp(double v, double lo, double hi) { return std::max(lo, std::min(v, hi)); }

// Lays the children of a stacking container out inside inner (exact pixels);
// returns the length the content needs along the axis.
double StackChildren(CContainerUI* box, const Axis& axis, const UiRectF& inner, SIZE scroll, bool scrollsAlongAxis) {
    const double mainSpace = axis.vertical ? inner.bottom - inner.top : inner.right - inner.left;
    const double crossSpace = axis.vertical ? inner.right - inner.left : inner.bottom - inner.top;
    const UiSizeF available = axis.vertical ? UiSizeF{crossSpace, mainSpace} : UiSizeF{mainSpace, crossSpace};
    const double childPadding = box->GetChildPaddingExact();
    int adjustables = 0, placed = 0;
    double fixed = 0;
    for (int i = 0; i < box->ChildCount(); ++i) {
        CControlUI* c = box->ChildAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const UiSizeF sz = c->EstimateSize(available);
        const UiRectF pad = c->GetPaddingExact();
        // A zero estimate along the axis marks a child that takes a share of the leftover space;
        // its padding still counts as fixed.
        if (axis.Main(sz) == 0)
            ++adjustables;
        else
            fixed += Clamp(axis.Main(sz), axis.MinMain(c), axis.MaxMain(c));
        fixed += axis.PadBefore(pad) + axis.PadAfter(pad);
        ++placed;
    }
    // Child padding goes only between placed children, never after the last.
    if (placed > 1) fixed += (placed - 1) * childPadding;
    // What is left goes to the children without a size in whole layout units,
    // the rest to the last of them: at 96 DPI whole pixels, as ever.
    const CDpiScale& scale = box->GetDpiScale();
    double expand = 0, remainder = 0;
    if (adjustables > 0) {
        // Leftover space is shared in whole layout units, and the rounding rest goes to the last
        // adjustable child. Example at scale 1: 100 of space, 30 fixed and 3 adjustables give 23
        // each, with the last getting 24. The 1e-9 keeps a quotient computed just under a whole
        // number from flooring one lower.
        const double left = std::max(0.0, scale.Units(mainSpace - fixed));
        const double share = std::floor(left / adjustables + 1e-9);
        expand = scale.Exact(share);
        remainder = scale.Exact(left - share * adjustables);
    }

    // Positions start at the inner edge minus the scroll offset, so scrolled content moves up or
    // left.
    double cursor = axis.vertical ? inner.top - scroll.cy : inner.left - scroll.cx;
    const double crossStart = axis.vertical ? inner.left - scroll.cx : inner.top - scroll.cy;
    double needed = 0;
    int seenAdjustable = 0, seen = 0;
    for (int i = 0; i < box->ChildCount(); ++i) {
        CControlUI* c = box->ChildAt(i);
        if (!c->IsVisible() || c->IsFloat()) continue;
        const UiSizeF sz = c->EstimateSize(available);
        const UiRectF pad = c->GetPaddingExact();
        double main = axis.Main(sz);
        if (main == 0) {
            main = expand + (++seenAdjustable == adjustables ? remainder : 0);
            if (scrollsAlongAxis && main < axis.MinMain(c)) main = axis.MinMain(c);
        }
        main = Clamp(main, axis.MinMain(c), axis.MaxMain(c));
        double cross = axis.Cross(sz);
        // A zero cross size stretches the child across the space less its padding.
        if (cross == 0) cross = crossSpace - axis.CrossBefore(pad) - axis.CrossAfter(pad);
        cross = Clamp(cross, axis.MinCross(c), axis.MaxCross(c));
        const double mainPos = cursor + axis.PadBefore(pad);
        const double crossPos = crossStart + axis.CrossBefore(pad);
        c->PlaceExact(axis.vertical ? UiRectF{crossPos, mainPos, crossPos + cross, mainPos + main}
                                    : UiRectF{mainPos, crossPos, mainPos + main, crossPos + cross});
        // needed adds the same steps the cursor moves by, giving the content length that SetPos
        // hands to ProcessScrollBar.
        const double step = main + axis.PadBefore(pad) + axis.PadAfter(pad) + (++seen < placed ? childPadding : 0);
        cursor += step;
        needed += step;
    }
    return needed;
}

}  // namespace

LPVOID CVerticalLayoutUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"VerticalLayout") == 0 ? this : CContainerUI::GetInterface(pstrName);
}

void CVerticalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    // A second pass runs only when ProcessScrollBar returns true, re-reading the inner rect and
    // restacking. Floating children are placed afterwards by SetFloatPos.
    for (int pass = 0; pass < 2; ++pass) {
        const UiRectF inner = GetInnerRectExact();
        const double needed = StackChildren(this, Axis{true}, inner, GetScrollPos(), m_pVerticalScrollBar != nullptr);
        if (!ProcessScrollBar(inner, 0, needed)) break;
    }
    for (int i = 0; i < ChildCount(); ++i)
        if (ChildAt(i)->IsVisible() && ChildAt(i)->IsFloat()) SetFloatPos(i);
    Invalidate();
}

LPVOID CHorizontalLayoutUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"HorizontalLayout") == 0 ? this : CContainerUI::GetInterface(pstrName);
}

void CHorizontalLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    // Same two-pass scheme as the vertical layout, with the needed length passed as width.
    for (int pass = 0; pass < 2; ++pass) {
        const UiRectF inner = GetInnerRectExact();
        const double needed =
            StackChildren(this, Axis{false}, inner, GetScrollPos(), m_pHorizontalScrollBar != nullptr);
        if (!ProcessScrollBar(inner, needed, 0)) break;
    }
    for (int i = 0; i < ChildCount(); ++i)
        if (ChildAt(i)->IsVisible() && ChildAt(i)->IsFloat()) SetFloatPos(i);
    Invalidate();
}

LPVOID CTabLayoutUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"TabLayout") == 0 ? this : CContainerUI::GetInterface(pstrName);
}

void CTabLayoutUI::ShowSelected() {
    for (int i = 0; i < GetCount(); ++i) GetItemAt(i)->SetVisible(i == m_iCurSel);
}

bool CTabLayoutUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CTabLayoutUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    // Keeps the same child selected when one is inserted at or before it. Example: 3 children with
    // 1 selected, inserting at 0 moves the selection to 2; an append leaves it alone.
    if (iIndex <= m_iCurSel && GetCount() > 1 && m_iCurSel + 1 < GetCount() && iIndex != GetCount() - 1) ++m_iCurSel;
    ShowSelected();
    return true;
}

bool CTabLayoutUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int index = GetItemIndex(pControl);
    if (!CContainerUI::Remove(pControl, bDoNotDestroy)) return false;
    // Removing a child before the selection shifts it down. Removing the selected child keeps its
    // index, so the next child shows, or the last one when it was at the end.
    if (index < m_iCurSel) --m_iCurSel;
    m_iCurSel = std::clamp(m_iCurSel, 0, std::max(0, GetCount() - 1));
    ShowSelected();
    return true;
}

void CTabLayoutUI::RemoveAll() {
    m_iCurSel = 0;
    CContainerUI::RemoveAll();
}

bool CTabLayoutUI::SelectItem(int iIndex) {
    if (iIndex < 0 || iIndex >= GetCount()) return false;
    // Reselecting the visible current child returns true without changes; otherwise only the
    // chosen child stays visible and a layout update is requested.
    if (iIndex == m_iCurSel && GetItemAt(iIndex)->IsVisible()) return true;
    m_iCurSel = iIndex;
    ShowSelected();
    NeedUpdate();
    return true;
}

bool CTabLayoutUI::SelectItem(CControlUI* pControl) { return SelectItem(GetItemIndex(pControl)); }

void CTabLayoutUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const UiRectF inner = GetInnerRectExact();
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* c = GetItemAt(i);
        if (!c->IsVisible()) continue;
        if (c->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        const UiRectF pad = c->GetPaddingExact();
        // Each visible child fills the inner rect less its own padding; after ShowSelected only
        // the selected child is visible.
        c->PlaceExact(
            UiRectF{inner.left + pad.left, inner.top + pad.top, inner.right - pad.right, inner.bottom - pad.bottom});
    }
    Invalidate();
}

void CTabLayoutUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    if (_wcsicmp(pstrName, L"selectedid") == 0) {
        // Negative values become 0; the value is set directly, without the range check that
        // SelectItem does.
        m_iCurSel = std::max(0, ParseInt(pstrValue));
        ShowSelected();
    } else {
        CContainerUI::SetAttribute(pstrName, pstrValue);
    }
}

}  // namespace DuiLib
