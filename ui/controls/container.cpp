/*
 * A generic container that owns an ordered vector of child controls plus an optional vertical and
 * horizontal scroll bar. Adding a child attaches it to the container's paint manager and passes
 * down visibility and a disabled state. Removing one deletes it at once, defers deletion through
 * the manager, or leaves it alone, depending on flags. SetPos places non-floating children over
 * the scrolled inner rectangle and floating ones at fixed offsets. ProcessScrollBar shows, ranges
 * and places the bars from a required content size, and SetScrollPos shifts children by the change
 * instead of re-laying them out.
 */
#include "ui/controls/container.h"

#include <algorithm>
#include <cmath>

#include "ui/controls/scrollbar.h"
#include "ui/core/paint_manager.h"

namespace DuiLib {

CContainerUI::CContainerUI() = default;

CContainerUI::~CContainerUI() {
    // The children go first, deleted when auto-destroy is on; the scroll bars are not in m_items
    // and are deleted separately.
    RemoveAll();
    delete m_pVerticalScrollBar;
    delete m_pHorizontalScrollBar;
}

LPVOID CContainerUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"Container") == 0 || _wcsicmp(pstrName, L"IContainer") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

CControlUI* CContainerUI::GetItemAt(int iIndex) const {
    // An out-of-range index, -1 included, gives null, and callers rely on that for "no item".
    return iIndex >= 0 && iIndex < static_cast<int>(m_items.size()) ? m_items[iIndex] : nullptr;
}

CControlUI* CContainerUI::ChildAt(int iIndex) const {
    return iIndex >= 0 && iIndex < ChildCount() ? m_items[iIndex] : nullptr;
}

int CContainerUI::GetItemIndex(CControlUI* pControl) const {
    auto it = std::find(m_items.begin(), m_items.end(), pControl);
    return it == m_items.end() ? -1 : static_cast<int>(it - m_items.begin());
}

// The target index must be an existing position, and it counts after the erase. Example: [A,B,C]
// with A moved to 2 becomes [B,C] and then [B,C,A].
bool CContainerUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    auto found = std::find(m_items.begin(), m_items.end(), pControl);
    int at = found == m_items.end() ? -1 : static_cast<int>(found - m_items.begin());
    if (at < 0 || iIndex < 0 || iIndex >= ChildCount()) return false;
    m_items.erase(m_items.begin() + at);
    m_items.insert(m_items.begin() + iIndex, pControl);
    NeedUpdate();
    return true;
}

int CContainerUI::GetCount() const { return static_cast<int>(m_items.size()); }

bool CContainerUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CContainerUI::AddAt(CControlUI* pControl, int iIndex) {
    // An index equal to the count appends the child.
    if (!pControl || iIndex < 0 || iIndex > ChildCount()) return false;
    m_items.insert(m_items.begin() + iIndex, pControl);
    if (m_pManager)
        m_pManager->InitControls(pControl, this);
    else
        pControl->SetManager(nullptr, this, false);
    // A new child takes the container's visibility. A disabled container disables it, but an
    // enabled container leaves the child's own state alone.
    pControl->SetInternVisible(IsVisible());
    if (!IsEnabled()) pControl->SetEnabled(false);
    NeedUpdate();
    return true;
}

bool CContainerUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    auto found = std::find(m_items.begin(), m_items.end(), pControl);
    // This calls CContainerUI::RemoveAt directly, bypassing any subclass override.
    return found != m_items.end() && CContainerUI::RemoveAt(static_cast<int>(found - m_items.begin()), bDoNotDestroy);
}

bool CContainerUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    CControlUI* control = ChildAt(iIndex);
    if (!control) return false;
    m_items.erase(m_items.begin() + iIndex);
    NeedUpdate();
    // A child kept here is only unlinked, and the caller decides what becomes of it.
    if (bDoNotDestroy || !m_bAutoDestroy) return true;
    if (m_pManager) {
        // Deleted once the event being handled is over: a handler may be running for it.
        m_pManager->ReapObjects(control);
        m_pManager->AddDelayedCleanup(control);
    } else {
        delete control;
    }
    return true;
}

void CContainerUI::RemoveAll() {
    std::vector<CControlUI*> items;
    // The vector is swapped out first, so m_items is already empty while children are deleted.
    items.swap(m_items);
    if (m_bAutoDestroy) {
        for (CControlUI* control : items) {
            // Unlike RemoveAt, deletion is deferred only while the manager is dispatching;
            // otherwise each child is deleted immediately.
            if (m_pManager && m_pManager->IsDispatching()) {
                m_pManager->ReapObjects(control);
                m_pManager->AddDelayedCleanup(control);
            } else {
                delete control;
            }
        }
    }
    NeedUpdate();
}

CControlUI* CContainerUI::FindSubControl(LPCTSTR pstrSubControlName) {
    // A null or empty name finds nothing. Otherwise the first control in search order whose name
    // matches is returned, and that can be the container itself.
    if (!pstrSubControlName || !*pstrSubControlName) return nullptr;
    return FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            return control->GetName() == static_cast<LPCTSTR>(data) ? control : nullptr;
        },
        const_cast<LPTSTR>(pstrSubControlName), UIFIND_ALL);
}

void CContainerUI::SetInset(RECT rcInset) {
    // Pixels are converted to layout units here; the "inset" attribute stores its parsed value as
    // units directly.
    m_inset = UnitRect(rcInset);
    NeedUpdate();
}

void CContainerUI::SetChildPadding(int iPadding) {
    m_childPadding = Units(iPadding);
    NeedUpdate();
}

void CContainerUI::SetMouseChildEnabled(bool bEnable) { m_bMouseChildEnabled = bEnable; }

void CContainerUI::SetVisible(bool bVisible) {
    // When the state is unchanged, nothing is pushed to the children.
    if (m_bVisible == bVisible) return;
    CControlUI::SetVisible(bVisible);
    for (CControlUI* control : m_items) control->SetInternVisible(IsVisible());
}

void CContainerUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // Every child is set to the container's state, overwriting each child's own enabled flag.
    for (CControlUI* control : m_items) control->SetEnabled(bEnable);
}

void CContainerUI::SetInternVisible(bool bVisible) {
    CControlUI::SetInternVisible(bVisible);
    for (CControlUI* control : m_items) control->SetInternVisible(IsVisible());
}

void CContainerUI::SetManager(CPaintManagerUI* pManager, CControlUI* pParent, bool bInit) {
    for (CControlUI* control : m_items) control->SetManager(pManager, this, bInit);
    if (m_pVerticalScrollBar) m_pVerticalScrollBar->SetManager(pManager, this, bInit);
    if (m_pHorizontalScrollBar) m_pHorizontalScrollBar->SetManager(pManager, this, bInit);
    CControlUI::SetManager(pManager, pParent, bInit);
}

// The search order is: the visibility and enabled filters, then the point-in-rect check, then self
// (with UIFIND_ME_FIRST), then the visible scroll bars, then the children (last first with
// UIFIND_TOP_FIRST), and finally self.
CControlUI* CContainerUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    if ((uFlags & UIFIND_VISIBLE) && !IsVisible()) return nullptr;
    if ((uFlags & UIFIND_ENABLED) && !IsEnabled()) return nullptr;
    bool hitTest = (uFlags & UIFIND_HITTEST) != 0;
    // For a hit test, pData is the POINT being tested.
    if (hitTest && !PtInRect(&m_rcItem, *static_cast<LPPOINT>(pData))) return nullptr;
    if (uFlags & UIFIND_ME_FIRST) {
        CControlUI* self = (!hitTest || m_bMouseEnabled) ? Proc(this, pData) : nullptr;
        if (self) return self;
    }
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar}) {
        if (!bar || !bar->IsVisible()) continue;
        if (CControlUI* found = bar->FindControl(Proc, pData, uFlags)) return found;
    }
    if (!hitTest || m_bMouseChildEnabled) {
        RECT inner = GetInnerRect();
        auto visit = [&](CControlUI* child) -> CControlUI* {
            // Floating children skip the inner-rect check, so they can be hit over the inset or
            // the scroll bars' area.
            if (hitTest && !child->IsFloat() && !PtInRect(&inner, *static_cast<LPPOINT>(pData))) return nullptr;
            return child->FindControl(Proc, pData, uFlags);
        };
        if (uFlags & UIFIND_TOP_FIRST) {
            for (int i = ChildCount() - 1; i >= 0; --i)
                if (CControlUI* found = visit(m_items[i])) return found;
        } else {
            // The search iterates over a copy, so a callback that adds or removes children does
            // not break the loop.
            for (CControlUI* child : std::vector<CControlUI*>(m_items))
                if (CControlUI* found = visit(child)) return found;
        }
    }
    if (uFlags & UIFIND_ME_FIRST) return nullptr;
    // A container with the mouse disabled is never returned by a hit test, though its children can
    // be.
    if (hitTest && !m_bMouseEnabled) return nullptr;
    return Proc(this, pData);
}

void CContainerUI::DoEvent(TEventUI& event) {
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        bool down = LOWORD(event.wParam) == SB_LINEDOWN;
        // The vertical bar is preferred. When the scroll position did not move and the container
        // has a parent, the wheel event goes on to CControlUI::DoEvent.
        if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible() && m_pVerticalScrollBar->IsEnabled()) {
            SIZE before = GetScrollPos();
            down ? LineDown() : LineUp();
            if (GetScrollPos().cy != before.cy || !m_pParent) return;
        } else if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) {
            SIZE pos = GetScrollPos();
            pos.cx += down ? GetScrollStepSize() : -GetScrollStepSize();
            SetScrollPos(pos);
            return;
        }
    }
    CControlUI::DoEvent(event);
}

// Example: a container 100 wide with an inset of 1 on each side and an 8-pixel vertical bar spans
// 1 to 91. The result is clamped so it never has a negative size.
UiRectF CContainerUI::GetInnerRectExact() const {
    UiRectF rc = GetPosExact();
    const UiRectF inset = GetInsetExact();
    rc.left += inset.left;
    rc.top += inset.top;
    rc.right -= inset.right;
    rc.bottom -= inset.bottom;
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible())
        rc.right -= m_pVerticalScrollBar->GetThicknessExact();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        rc.bottom -= m_pHorizontalScrollBar->GetThicknessExact();
    if (rc.right < rc.left) rc.right = rc.left;
    if (rc.bottom < rc.top) rc.bottom = rc.top;
    return rc;
}

// The fixed x and y are measured from the container's top-left corner, ignoring inset and scroll.
// Example: in a container at (100,50), xy (10,5) and size 20×10 give (110,55,130,65).
void CContainerUI::SetFloatPos(int iIndex) {
    CControlUI* control = ChildAt(iIndex);
    if (!control || !control->IsFloat()) return;
    const UiRectF me = GetPosExact();
    const UiSizeF xy = control->GetFixedXYExact();
    const UiSizeF sz = control->GetFixedSizeExact();
    control->PlaceExact(UiRectF{me.left + xy.cx, me.top + xy.cy, me.left + xy.cx + sz.cx, me.top + xy.cy + sz.cy});
}

void CContainerUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CControlUI::SetPos(rc, bNeedInvalidate);
    const UiRectF inner = GetInnerRectExact();
    SIZE scroll = GetScrollPos();
    for (int i = 0; i < ChildCount(); ++i) {
        CControlUI* control = m_items[i];
        if (!control->IsVisible()) continue;
        if (control->IsFloat()) {
            SetFloatPos(i);
            continue;
        }
        // Each non-floating child gets the whole inner rectangle, moved up and left by the scroll
        // offset; subclasses lay them out differently.
        control->PlaceExact(
            UiRectF{inner.left - scroll.cx, inner.top - scroll.cy, inner.right - scroll.cx, inner.bottom - scroll.cy});
    }
    Invalidate();
}

void CContainerUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT visible;
    // Painting stops when the dirty rectangle misses the container; everything below is clipped to
    // the visible part.
    if (!IntersectRect(&visible, &rcPaint, &m_rcItem)) return;
    int saved = SaveDC(hDC);
    IntersectClipRect(hDC, visible.left, visible.top, visible.right, visible.bottom);
    CControlUI::DoPaint(hDC, rcPaint);
    RECT inner = GetInnerRect();
    RECT innerVisible;
    bool innerShown = IntersectRect(&innerVisible, &visible, &inner) != FALSE;
    // Non-floating children are clipped to the inner rectangle and floating ones to the whole
    // container. The loop runs over a copy so painting cannot disturb it.
    for (CControlUI* control : std::vector<CControlUI*>(m_items)) {
        if (!control->IsVisible()) continue;
        RECT tmp;
        if (!IntersectRect(&tmp, &rcPaint, &control->GetPos())) continue;
        const RECT& clip = control->IsFloat() ? visible : innerVisible;
        if (!control->IsFloat() && !innerShown) continue;
        int childSaved = SaveDC(hDC);
        IntersectClipRect(hDC, clip.left, clip.top, clip.right, clip.bottom);
        control->DoPaint(hDC, rcPaint);
        RestoreDC(hDC, childSaved);
    }
    // The scroll bars are painted last, so they sit over the children.
    for (CScrollBarUI* bar : {m_pVerticalScrollBar, m_pHorizontalScrollBar})
        if (bar && bar->IsVisible()) bar->DoPaint(hDC, rcPaint);
    RestoreDC(hDC, saved);
}

SIZE CContainerUI::GetScrollPos() const {
    SIZE pos = {0, 0};
    // A hidden bar contributes 0.
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) pos.cy = m_pVerticalScrollBar->GetScrollPos();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) pos.cx = m_pHorizontalScrollBar->GetScrollPos();
    return pos;
}

SIZE CContainerUI::GetScrollRange() const {
    SIZE range = {0, 0};
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) range.cy = m_pVerticalScrollBar->GetScrollRange();
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible())
        range.cx = m_pHorizontalScrollBar->GetScrollRange();
    return range;
}

void CContainerUI::SetScrollPos(SIZE szPos, bool bMsg) {
    // The positions are read back after setting, so the delta reflects what the bars actually
    // took; only visible bars are updated.
    SIZE before = GetScrollPos();
    if (m_pVerticalScrollBar && m_pVerticalScrollBar->IsVisible()) m_pVerticalScrollBar->SetScrollPos(szPos.cy);
    if (m_pHorizontalScrollBar && m_pHorizontalScrollBar->IsVisible()) m_pHorizontalScrollBar->SetScrollPos(szPos.cx);
    SIZE after = GetScrollPos();
    if (after.cx == before.cx && after.cy == before.cy) return;
    ScrollChildren(SIZE{after.cx - before.cx, after.cy - before.cy});
    // The scroll notification is sent only when the position changed and bMsg is set.
    if (bMsg && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_SCROLL, after.cx, after.cy);
}

void CContainerUI::ScrollChildren(SIZE delta) {
    // Moving every child keeps their sizes; a full layout would do the same work.
    for (CControlUI* control : m_items) {
        if (!control->IsVisible() || control->IsFloat()) continue;
        RECT rc = control->GetPos();
        // Children move opposite to the scroll: scrolling down by 20 moves each child up by 20.
        // Floating children stay where they are.
        OffsetRect(&rc, -delta.cx, -delta.cy);
        control->SetPos(rc, false);
    }
    Invalidate();
}

void CContainerUI::LineUp() {
    SIZE p = GetScrollPos();
    p.cy -= GetScrollStepSize();
    SetScrollPos(p);
}
void CContainerUI::LineDown() {
    SIZE p = GetScrollPos();
    p.cy += GetScrollStepSize();
    SetScrollPos(p);
}

void CContainerUI::PageUp() {
    SIZE p = GetScrollPos();
    RECT inner = GetInnerRect();
    const int step = GetScrollStepSize();
    // A page is the inner height minus one step, but never less than one step. Example: with an
    // inner height of 200 and a step of 20 the page is 180; with an inner height of 30 it is 20.
    p.cy -= std::max(step, static_cast<int>(inner.bottom - inner.top) - step);
    SetScrollPos(p);
}

void CContainerUI::PageDown() {
    SIZE p = GetScrollPos();
    RECT inner = GetInnerRect();
    const int step = GetScrollStepSize();
    p.cy += std::max(step, static_cast<int>(inner.bottom - inner.top) - step);
    SetScrollPos(p);
}

void CContainerUI::HomeUp() {
    SIZE p = GetScrollPos();
    // Only the vertical position is reset; the horizontal one is kept.
    p.cy = 0;
    SetScrollPos(p);
}
void CContainerUI::EndDown() {
    SIZE p = GetScrollPos();
    // The range is the largest scroll position, so this shows the last content.
    p.cy = GetScrollRange().cy;
    SetScrollPos(p);
}

void CContainerUI::EnableScrollBar(bool bEnableVertical, bool bEnableHorizontal) {
    auto update = [this](CScrollBarUI*& bar, bool enable, bool horizontal) {
        // A new bar starts hidden until ProcessScrollBar finds overflow. Default attributes apply
        // only when a manager is already set.
        if (enable && !bar) {
            bar = new CScrollBarUI;
            bar->SetOwner(this);
            bar->SetHorizontal(horizontal);
            bar->SetVisible(false);
            bar->SetManager(m_pManager, this, false);
            if (m_pManager) {
                LPCTSTR defaults = m_pManager->GetDefaultAttributeList(L"ScrollBar");
                if (defaults) bar->ApplyAttributeList(defaults);
            }
        } else if (!enable && bar) {
            // Disabling an existing bar deletes it outright.
            delete bar;
            bar = nullptr;
        }
    };
    update(m_pVerticalScrollBar, bEnableVertical, false);
    update(m_pHorizontalScrollBar, bEnableHorizontal, true);
    NeedUpdate();
}

namespace {

// A range in whole pixels that reaches the content's last row.
int ScrollRange(double required, double view) {
    // The overflow is rounded up to whole pixels, and the epsilon keeps floating-point noise from
    // producing a range of 1. Example: required 250.4 and view 200 give ceil(50.399999) = 51.
    return std::max(0, static_cast<int>(std::ceil(required - view - 1e-6)));
}

}  // namespace

// rc is the viewport that the content is measured against. The result is true when a bar's
// visibility flipped, which changes the inner rectangle.
bool CContainerUI::ProcessScrollBar(const UiRectF& rc, double cxRequired, double cyRequired) {
    bool changed = false;
    const UiRectF me = GetPosExact();
    const UiRectF inset = GetInsetExact();
    if (m_pVerticalScrollBar) {
        const double view = rc.bottom - rc.top;
        const bool need = ScrollRange(cyRequired, view) > 0;
        if (need != m_pVerticalScrollBar->IsVisible()) {
            m_pVerticalScrollBar->SetVisible(need);
            changed = true;
        }
        m_pVerticalScrollBar->SetScrollRange(need ? ScrollRange(cyRequired, view) : 0);
        const double right = me.right - inset.right;
        // The bar sits against the container's right edge inside the inset, spanning the full
        // inset height; it is placed even when hidden.
        m_pVerticalScrollBar->PlaceExact(UiRectF{right - m_pVerticalScrollBar->GetThicknessExact(), me.top + inset.top,
                                                 right, me.bottom - inset.bottom});
    }
    if (m_pHorizontalScrollBar) {
        const double view = rc.right - rc.left;
        const bool need = ScrollRange(cxRequired, view) > 0;
        if (need != m_pHorizontalScrollBar->IsVisible()) {
            m_pHorizontalScrollBar->SetVisible(need);
            changed = true;
        }
        m_pHorizontalScrollBar->SetScrollRange(need ? ScrollRange(cxRequired, view) : 0);
        const double bottom = me.bottom - inset.bottom;
        m_pHorizontalScrollBar->PlaceExact(UiRectF{me.left + inset.left,
                                                   bottom - m_pHorizontalScrollBar->GetThicknessExact(),
                                                   me.right - inset.right, bottom});
    }
    return changed;
}

void CContainerUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"inset") {
        // The value is stored as layout units as it is, unlike SetInset, which converts from
        // pixels.
        m_inset = ToRectF(ParseRect(pstrValue));
        NeedUpdate();
    } else if (name == L"childpadding") {
        m_childPadding = ParseInt(pstrValue);
        NeedUpdate();
    } else if (name == L"mousechild")
        SetMouseChildEnabled(ParseBool(pstrValue));
    else if (name == L"vscrollbar")
        EnableScrollBar(ParseBool(pstrValue), m_pHorizontalScrollBar != nullptr);
    else if (name == L"hscrollbar")
        EnableScrollBar(m_pVerticalScrollBar != nullptr, ParseBool(pstrValue));
    else if (name == L"vscrollbarstyle") {
        EnableScrollBar(true, m_pHorizontalScrollBar != nullptr);
        // The style is applied to the bar that EnableScrollBar just ensured exists; any existing
        // horizontal bar is kept.
        m_pVerticalScrollBar->ApplyAttributeList(pstrValue);
    } else if (name == L"hscrollbarstyle") {
        EnableScrollBar(m_pVerticalScrollBar != nullptr, true);
        m_pHorizontalScrollBar->ApplyAttributeList(pstrValue);
    } else if (name == L"scrollstepsize")
        SetScrollStepSize(ParseInt(pstrValue));
    else
        CControlUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace DuiLib
