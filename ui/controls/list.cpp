/*
 * Implements the list rows, the list header and the scrolling list control, and connects row input
 * and painting to the owner that holds the rows. Rows share CListElementBase, which keeps an owner
 * pointer, an index and the selected and hot state. The owner's TListInfoUI supplies every colour,
 * font and padding a row paints with. A click on a row goes to the owner's ItemButtonDown, which
 * builds a set of indices for SetSelection. SetSelection alone stores m_selected, sets each row's
 * selected look and sends itemselect. CListUI sends Add and Remove to its body child, shifting the
 * selected indices and the anchor and renumbering rows so each row's index matches its position.
 */
#include "ui/controls/list.h"

#include <algorithm>

#include "ui/controls/scrollbar.h"
#include "ui/core/paint_manager.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

// Each matched name writes one field of info. An unknown name returns false and leaves info
// untouched, so the caller can try its own attributes.
bool SetListInfoAttribute(TListInfoUI& info, LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (name == L"itemfont")
        info.nFont = ParseInt(pstrValue);
    else if (name == L"itemalign")
        info.uTextStyle = ApplyHAlign(info.uTextStyle, pstrValue);
    else if (name == L"itemvalign")
        info.uTextStyle = ApplyVAlign(info.uTextStyle, pstrValue);
    else if (name == L"itemendellipsis") {
        // Only the DT_END_ELLIPSIS bit changes here, so alignment bits set by itemalign or
        // itemvalign survive in either order.
        if (ParseBool(pstrValue))
            info.uTextStyle |= DT_END_ELLIPSIS;
        else
            info.uTextStyle &= ~DT_END_ELLIPSIS;
    } else if (name == L"itemtextpadding")
        info.rcTextPadding = ParseRect(pstrValue);
    else if (name == L"itemtextcolor")
        info.dwTextColor = ParseColor(pstrValue);
    else if (name == L"itembkcolor")
        info.dwBkColor = ParseColor(pstrValue);
    else if (name == L"itembkimage")
        info.sBkImage = pstrValue;
    else if (name == L"itemaltbk")
        info.bAlternateBk = ParseBool(pstrValue);
    else if (name == L"itemselectedtextcolor")
        info.dwSelectedTextColor = ParseColor(pstrValue);
    else if (name == L"itemselectedbkcolor")
        info.dwSelectedBkColor = ParseColor(pstrValue);
    else if (name == L"itemselectedimage")
        info.sSelectedImage = pstrValue;
    else if (name == L"itemhottextcolor")
        info.dwHotTextColor = ParseColor(pstrValue);
    else if (name == L"itemhotbkcolor")
        info.dwHotBkColor = ParseColor(pstrValue);
    else if (name == L"itemhotimage")
        info.sHotImage = pstrValue;
    else if (name == L"itemdisabledtextcolor")
        info.dwDisabledTextColor = ParseColor(pstrValue);
    else if (name == L"itemdisabledbkcolor")
        info.dwDisabledBkColor = ParseColor(pstrValue);
    else if (name == L"itemlinecolor")
        info.dwLineColor = ParseColor(pstrValue);
    else
        return false;
    return true;
}

// ---- rows -------------------------------------------------------------------

void CListElementBase::SetOwner(CControlUI* pOwner) {
    // Keeps the owner's IListOwner interface, not the control pointer. A null control or one
    // without that interface leaves m_pOwner null, so selection stays local and DrawItemBk and
    // DrawItemText draw nothing.
    m_pOwner = pOwner ? static_cast<IListOwnerUI*>(pOwner->GetInterface(L"IListOwner")) : nullptr;
}

// Without an owner only the local look changes, and it reports success. Selecting goes through the
// owner's SelectItem so the owner's rules apply. Unselecting needs the owner to answer the List
// interface, otherwise it returns false.
bool CListElementBase::Select(bool bSelect) {
    if (!m_pOwner) {
        SetSelectedState(bSelect);
        return true;
    }
    if (bSelect) return m_pOwner->SelectItem(m_iIndex);
    if (auto* list = static_cast<CListUI*>(m_pOwner->GetOwnerControl()->GetInterface(L"List")))
        return list->UnSelectItem(m_iIndex);
    return false;
}

// Repaints only on a real change; SetSelection calls this for every row each time, so rows whose
// state did not change are not invalidated.
void CListElementBase::SetSelectedState(bool bSelected) {
    if (m_bSelected == bSelected) return;
    m_bSelected = bSelected;
    GetItemControl()->Invalidate();
}

// The owner control's paint manager is preferred, then the row's own; with neither, nothing is
// sent. The row is always the sender.
void CListElementBase::SendRowNotify(LPCTSTR type, WPARAM wParam, LPARAM lParam) {
    CControlUI* self = GetItemControl();
    CPaintManagerUI* pm = m_pOwner && m_pOwner->GetOwnerControl()->GetManager()
                              ? m_pOwner->GetOwnerControl()->GetManager()
                              : self->GetManager();
    if (pm) pm->SendNotify(self, type, wParam, lParam);
}

// Returns true for every listed event, even ones it ignores, so the caller's base DoEvent never
// sees them; only unlisted types return false.
bool CListElementBase::DoItemEvent(TEventUI& event) {
    CControlUI* self = GetItemControl();
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            // A disabled row swallows the press: no selection change and no itemclick.
            if (!self->IsEnabled()) return true;
            if (m_pOwner)
                m_pOwner->ItemButtonDown(this, event);
            else
                SetSelectedState(true);
            SendRowNotify(DUI_MSGTYPE_ITEMCLICK);  // after the selection changed
            return true;
        case UIEVENT_DBLCLICK:
            if (self->IsEnabled()) SendRowNotify(DUI_MSGTYPE_ITEMACTIVATE);
            return true;
        case UIEVENT_RBUTTONDOWN:
            if (self->IsEnabled()) SendRowNotify(DUI_MSGTYPE_ITEMRCLICK);
            return true;
        // The context menu goes to the owner without changing the selection; an ownerless row just
        // swallows it.
        case UIEVENT_CONTEXTMENU:
            if (m_pOwner) m_pOwner->ItemContextMenu(this, event);
            return true;
        case UIEVENT_MOUSEENTER:
            if (self->IsEnabled()) {
                m_uItemState |= UISTATE_HOT;
                self->Invalidate();
            }
            return true;
        case UIEVENT_MOUSELEAVE:
            // Leaving clears hot whether or not the row is still enabled.
            if (m_uItemState & UISTATE_HOT) {
                m_uItemState &= ~UISTATE_HOT;
                self->Invalidate();
            }
            return true;
        // Keys and the wheel over a row are forwarded to the owner, so its arrow-key navigation
        // and scrolling handle them.
        case UIEVENT_KEYDOWN:
        case UIEVENT_SCROLLWHEEL:
            if (m_pOwner) m_pOwner->DoEvent(event);
            return true;
        default: return false;
    }
}

// Chooses one background by priority: disabled, then selected, then hot, then odd rows when
// alternate backgrounds are on. A zero colour or an empty image skips that layer.
void CListElementBase::DrawItemBk(HDC hDC, const RECT& rcItem, const RECT& rcPaint) {
    if (!m_pOwner) return;
    TListInfoUI* info = m_pOwner->GetListInfo();
    CControlUI* self = GetItemControl();
    CPaintManagerUI* pm = self->GetManager();
    DWORD color = info->dwBkColor;
    const CDuiString* image = &info->sBkImage;
    // A disabled row takes the disabled colour but keeps the normal background image.
    if (!self->IsEnabled()) {
        color = info->dwDisabledBkColor;
    } else if (m_bSelected) {
        color = info->dwSelectedBkColor;
        image = &info->sSelectedImage;
    } else if (m_uItemState & UISTATE_HOT) {
        color = info->dwHotBkColor;
        image = &info->sHotImage;
    } else if (info->bAlternateBk && (m_iIndex % 2) == 1) {
        // Odd rows keep the low 24 bits of dwBkColor and replace the top byte, so 0xFFEEEEEE
        // becomes 0x20EEEEEE. With no dwBkColor the fixed 0x08000000 is used.
        color = info->dwBkColor ? ((info->dwBkColor & 0x00FFFFFF) | 0x20000000) : 0x08000000;
    }
    if (color) CRenderEngine::DrawColor(hDC, rcItem, color);
    if (!image->IsEmpty()) CRenderEngine::DrawImageString(hDC, pm, rcItem, rcPaint, *image);
    if (info->dwLineColor) {
        // The separator is one layout unit scaled to pixels, drawn inside rcItem along its bottom
        // edge.
        const int line = self->GetDpiScale().Scale(1);
        CRenderEngine::DrawColor(hDC, {rcItem.left, rcItem.bottom - line, rcItem.right, rcItem.bottom},
                                 info->dwLineColor);
    }
}

// Without an owner the padding is zero; otherwise the layout-unit padding is scaled by this row's
// DPI.
RECT CListElementBase::ItemTextPadding() const {
    if (!m_pOwner) return RECT{0, 0, 0, 0};
    // GetItemControl is non-const, hence the cast in this const method.
    CControlUI* self = const_cast<CListElementBase*>(this)->GetItemControl();
    return self->GetDpiScale().Scale(m_pOwner->GetListInfo()->rcTextPadding);
}

// Falls through by priority: disabled, selected, hot, then normal colour. A zero colour in
// TListInfoUI counts as unset and moves on. With nothing set, the paint manager's default disabled
// or normal colour is used, and a fixed colour when the row has no manager.
DWORD CListElementBase::ItemTextColor() const {
    TListInfoUI* info = m_pOwner ? m_pOwner->GetListInfo() : nullptr;
    CControlUI* self = const_cast<CListElementBase*>(this)->GetItemControl();
    CPaintManagerUI* pm = self->GetManager();
    if (!self->IsEnabled()) {
        if (info && info->dwDisabledTextColor) return info->dwDisabledTextColor;
        return pm ? pm->GetDefaultDisabledColor() : 0xFFA7A6AA;
    }
    if (info && m_bSelected && info->dwSelectedTextColor) return info->dwSelectedTextColor;
    if (info && (m_uItemState & UISTATE_HOT) && info->dwHotTextColor) return info->dwHotTextColor;
    if (info && info->dwTextColor) return info->dwTextColor;
    return pm ? pm->GetDefaultFontColor() : 0xFF000000;
}

LPVOID CListLabelElementUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
    if (_wcsicmp(pstrName, L"ListLabelElement") == 0 || _wcsicmp(pstrName, L"ListElement") == 0) return this;
    return CControlUI::GetInterface(pstrName);
}

void CListLabelElementUI::SetEnabled(bool bEnable) {
    CControlUI::SetEnabled(bEnable);
    // A disabled label drops its hot state, so a row disabled under the mouse does not stay
    // highlighted.
    if (!IsEnabled()) m_uItemState = 0;
}

void CListLabelElementUI::SetVisible(bool bVisible) {
    CControlUI::SetVisible(bVisible);
    // Hiding a selected row clears the whole selection through the owner, because SelectItem(-1)
    // selects nothing, not just this row.
    if (!IsVisible() && m_bSelected && m_pOwner) {
        m_bSelected = false;
        m_pOwner->SelectItem(-1);
    }
}

// Without a height: the font's line with some room, and the text padding.
UiSizeF CListLabelElementUI::EstimateSize(UiSizeF) {
    UiSizeF sz = GetFixedSizeExact();
    if (sz.cy == 0 && m_pManager) {
        int font = m_pOwner ? m_pOwner->GetListInfo()->nFont : -1;
        const RECT padding = ItemTextPadding();
        // Example: tmHeight 16 at 100% scale with padding top and bottom of 2 gives 16 + 8 + 4 =
        // 28.
        sz.cy = m_pManager->GetFontInfo(font)->tm.tmHeight + GetDpiScale().Scale(8) + padding.top + padding.bottom;
    }
    return sz;
}

void CListLabelElementUI::DoEvent(TEventUI& event) {
    // Row events stop here; all other events reach CControlUI.
    if (DoItemEvent(event)) return;
    CControlUI::DoEvent(event);
}

void CListLabelElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    // m_rcPaint keeps the visible part of the row. The list-info background is drawn first, then
    // the control's own background and image, the text, and the border last.
    if (!IntersectRect(&m_rcPaint, &rcPaint, &m_rcItem)) return;
    DrawItemBk(hDC, m_rcItem, m_rcPaint);
    PaintBkColor(hDC);
    PaintBkImage(hDC);
    DrawItemText(hDC, m_rcItem);
    PaintBorder(hDC);
}

void CListLabelElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // Only a true value acts; false is ignored rather than unselecting anything.
    if (_wcsicmp(pstrName, L"selected") == 0) {
        if (!ParseBool(pstrValue)) return;
        // With an owner this selects the row without focus or notification, replacing any current
        // selection.
        if (m_pOwner)
            m_pOwner->SelectItem(m_iIndex, false, false);
        else
            m_bSelected = true;  // the owner selects it when it is added
        return;
    }
    CControlUI::SetAttribute(pstrName, pstrValue);
}

void CListLabelElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
    // Nothing is drawn without text or an owner. DT_NOPREFIX makes an ampersand print as itself.
    if (m_sText.IsEmpty() || !m_pOwner) return;
    TListInfoUI* info = m_pOwner->GetListInfo();
    RECT rc = rcItem;
    const RECT padding = ItemTextPadding();
    rc.left += padding.left;
    rc.right -= padding.right;
    rc.top += padding.top;
    rc.bottom -= padding.bottom;
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, ItemTextColor(), info->nFont, info->uTextStyle | DT_NOPREFIX);
}

LPVOID CListTextElementUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"ListTextElement") == 0 ? this : CListLabelElementUI::GetInterface(pstrName);
}

LPCTSTR CListTextElementUI::GetText(int iIndex) const {
    // Out-of-range indices, including columns never set, read as an empty string.
    return iIndex >= 0 && iIndex < static_cast<int>(m_texts.size()) ? m_texts[iIndex].GetData() : L"";
}

void CListTextElementUI::SetText(int iIndex, LPCTSTR pstrText) {
    // Writes at or beyond UILIST_MAX_COLUMNS are dropped. The vector grows to fit: SetText(3, ...)
    // on an empty row makes four entries, the first three empty.
    if (iIndex < 0 || iIndex >= UILIST_MAX_COLUMNS) return;
    if (iIndex >= static_cast<int>(m_texts.size())) m_texts.resize(static_cast<size_t>(iIndex) + 1);
    m_texts[iIndex] = pstrText;
    Invalidate();
}

// With header columns, each text is clipped to its column rectangle from UpdateColumns; with none,
// one text fills the row. A CListUI text callback replaces the row's own texts entirely, asked per
// row index and column. A null or empty text skips that cell.
void CListTextElementUI::DrawItemText(HDC hDC, const RECT& rcItem) {
    if (!m_pOwner) return;
    TListInfoUI* info = m_pOwner->GetListInfo();
    DWORD color = ItemTextColor();
    IListCallbackUI* callback = nullptr;
    if (auto* list = static_cast<CListUI*>(m_pOwner->GetOwnerControl()->GetInterface(L"List")))
        callback = list->GetTextCallback();
    // CListUI::UpdateColumns caps nColumns at UILIST_MAX_COLUMNS, which keeps rcColumn[i] within
    // the array.
    int columns = info->nColumns > 0 ? info->nColumns : 1;
    const RECT padding = ItemTextPadding();
    for (int i = 0; i < columns; ++i) {
        // Columns give only the horizontal bounds; top and bottom always come from the row.
        RECT rc = {info->nColumns > 0 ? info->rcColumn[i].left : rcItem.left, rcItem.top,
                   info->nColumns > 0 ? info->rcColumn[i].right : rcItem.right, rcItem.bottom};
        rc.left += padding.left;
        rc.right -= padding.right;
        rc.top += padding.top;
        rc.bottom -= padding.bottom;
        LPCTSTR text = callback ? callback->GetItemText(m_pOwner->GetOwnerControl(), m_iIndex, i) : GetText(i);
        if (text && *text)
            CRenderEngine::DrawText(hDC, m_pManager, rc, text, color, info->nFont, info->uTextStyle | DT_NOPREFIX);
    }
}

// Answers ListItem with the row interface. Unlike the label element, it does not answer
// ListElement.
LPVOID CListContainerElementUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"ListItem") == 0) return static_cast<IListItemUI*>(this);
    if (_wcsicmp(pstrName, L"ListContainerElement") == 0) return this;
    return CHorizontalLayoutUI::GetInterface(pstrName);
}

void CListContainerElementUI::DoEvent(TEventUI& event) {
    if (DoItemEvent(event)) return;
    CHorizontalLayoutUI::DoEvent(event);
}

// The row background is clipped to the visible part, then the layout paints its own background and
// child controls over it.
void CListContainerElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT visible;
    if (!IntersectRect(&visible, &rcPaint, &m_rcItem)) return;
    DrawItemBk(hDC, m_rcItem, visible);
    CHorizontalLayoutUI::DoPaint(hDC, rcPaint);
}

void CListContainerElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    // Same rule as the label element: only a true value acts, and an ownerless row waits for
    // CListUI::AddAt to select it.
    if (_wcsicmp(pstrName, L"selected") == 0) {
        if (ParseBool(pstrValue)) {
            if (m_pOwner)
                m_pOwner->SelectItem(m_iIndex, false, false);
            else
                m_bSelected = true;
        }
        return;
    }
    CHorizontalLayoutUI::SetAttribute(pstrName, pstrValue);
}

UiSizeF CListContainerElementUI::EstimateSize(UiSizeF) {
    UiSizeF sz = GetFixedSizeExact();
    // No text padding is added here: the height is the default font's line plus 8 scaled units.
    if (sz.cy == 0 && m_pManager) sz.cy = m_pManager->GetDefaultFontInfo()->tm.tmHeight + GetDpiScale().Scale(8);
    return sz;
}

// ---- header -----------------------------------------------------------------

CListHeaderItemUI::CListHeaderItemUI() { m_uTextStyle = DT_VCENTER | DT_CENTER | DT_SINGLELINE; }

LPVOID CListHeaderItemUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"ListHeaderItem") == 0 ? this : CButtonUI::GetInterface(pstrName);
}

// Sends headerclick from the header item only when the base Activate succeeds.
bool CListHeaderItemUI::Activate() {
    if (!CControlUI::Activate()) return false;
    if (m_pManager) m_pManager->SendNotify(this, L"headerclick");
    return true;
}

LPVOID CListHeaderUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"ListHeader") == 0 ? this : CHorizontalLayoutUI::GetInterface(pstrName);
}

UiSizeF CListHeaderUI::EstimateSize(UiSizeF) {
    UiSizeF sz = GetFixedSizeExact();
    // The default header height is the default font's line plus 10 scaled units.
    if (sz.cy == 0 && m_pManager) sz.cy = m_pManager->GetDefaultFontInfo()->tm.tmHeight + GetDpiScale().Scale(10);
    return sz;
}

// ---- body -------------------------------------------------------------------

void CListBodyUI::SetScrollPos(SIZE szPos, bool bMsg) {
    // Moves without the base class's message, then sends the list's scroll notification only if
    // the position really changed. The list is the sender, with the new x in wParam and y in
    // lParam.
    SIZE before = GetScrollPos();
    CVerticalLayoutUI::SetScrollPos(szPos, false);
    SIZE after = GetScrollPos();
    if (bMsg && m_pManager && (after.cx != before.cx || after.cy != before.cy))
        m_pManager->SendNotify(m_pOwner, DUI_MSGTYPE_SCROLL, after.cx, after.cy);
}

void CListBodyUI::DoEvent(TEventUI& event) {
    // The body must handle the wheel itself because CListUI::DoEvent sends the wheel back to the
    // body; forwarding it would bounce between the two. All other events go to the list.
    if (event.Type == UIEVENT_SCROLLWHEEL) {
        CVerticalLayoutUI::DoEvent(event);
        return;
    }
    if (m_pOwner)
        m_pOwner->DoEvent(event);
    else
        CVerticalLayoutUI::DoEvent(event);
}

// ---- list -------------------------------------------------------------------

CListUI::CListUI() {
    // The header takes slot 0 of the outer layout and the body slot 1. The body gets a vertical
    // scroll bar only.
    m_pHeader = new CListHeaderUI;
    m_pList = new CListBodyUI(this);
    m_pList->EnableScrollBar(true, false);
    // Qualified calls: the virtual Add would route these into the body.
    CVerticalLayoutUI::AddAt(m_pHeader, 0);
    CVerticalLayoutUI::AddAt(m_pList, 1);
}

LPVOID CListUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"List") == 0) return this;
    if (_wcsicmp(pstrName, L"IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
    return CVerticalLayoutUI::GetInterface(pstrName);
}

// Indices count rows in the body, never the header.
CControlUI* CListUI::GetItemAt(int iIndex) const { return m_pList->GetItemAt(iIndex); }
int CListUI::GetItemIndex(CControlUI* pControl) const { return m_pList->GetItemIndex(pControl); }
int CListUI::GetCount() const { return m_pList->GetCount(); }

// Every row is renumbered from 0, since a move can shift rows on either side of the new position.
bool CListUI::SetItemIndex(CControlUI* pControl, int iIndex) {
    if (!m_pList->SetItemIndex(pControl, iIndex)) return false;
    ReindexFrom(0);
    return true;
}

// Sets each row's index from its position in the body, starting at iIndex (a negative start
// becomes 0). Rows without the ListItem interface are skipped.
void CListUI::ReindexFrom(int iIndex) {
    for (int i = std::max(0, iIndex); i < m_pList->GetCount(); ++i) {
        auto* item = static_cast<IListItemUI*>(m_pList->GetItemAt(i)->GetInterface(L"ListItem"));
        if (item) item->SetIndex(i);
    }
}

bool CListUI::Add(CControlUI* pControl) {
    if (!pControl) return false;
    // A ListHeader control replaces the current header in slot 0; adding the current header again
    // changes nothing. UpdateColumns reads the new header on the next SetPos.
    if (auto* header = static_cast<CListHeaderUI*>(pControl->GetInterface(L"ListHeader"))) {
        if (header != m_pHeader) {
            int at = CVerticalLayoutUI::GetItemIndex(m_pHeader);
            CVerticalLayoutUI::RemoveAt(at);
            m_pHeader = header;
            CVerticalLayoutUI::AddAt(header, 0);
        }
        return true;
    }
    return AddAt(pControl, m_pList->GetCount());
}

// The owner is set before insertion. Selected indices and the anchor at or after iIndex then shift
// up one, and rows from iIndex are renumbered. Example: with {2,5} selected, inserting at 3 gives
// {2,6}.
bool CListUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!pControl) return false;
    if (pControl->GetInterface(L"ListHeader")) return Add(pControl);
    auto* item = static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem"));
    if (item) item->SetOwner(this);
    if (!m_pList->AddAt(pControl, iIndex)) return false;
    for (int& row : m_selected)
        if (row >= iIndex) ++row;
    if (m_iAnchor >= iIndex) ++m_iAnchor;
    ReindexFrom(iIndex);
    // A row marked selected while ownerless is selected here without notification. It joins the
    // current set with multiple selection, or replaces it otherwise.
    if (item && item->IsSelected() && !IsItemSelected(iIndex)) {  // selected="true" in the layout
        std::vector<int> rows = m_bMultiSel ? m_selected : std::vector<int>{};
        rows.push_back(iIndex);
        SetSelection(rows, false);
    }
    return true;
}

// A control not in the body returns false without touching the selection.
bool CListUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int at = m_pList->GetItemIndex(pControl);
    return at >= 0 && RemoveAt(at, bDoNotDestroy);
}

// The removed index leaves the selection and later indices shift down, so {1,3,6} after removing
// row 3 becomes {1,5} and stays ascending. The anchor is cleared if it was the removed row. No
// itemselect is sent.
bool CListUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    if (!m_pList->RemoveAt(iIndex, bDoNotDestroy)) return false;
    std::vector<int> kept;
    for (int row : m_selected) {
        if (row == iIndex) continue;
        kept.push_back(row > iIndex ? row - 1 : row);
    }
    m_selected = kept;
    if (m_iAnchor == iIndex)
        m_iAnchor = -1;
    else if (m_iAnchor > iIndex)
        --m_iAnchor;
    ReindexFrom(iIndex);
    return true;
}

// Clears the selection and the anchor before the body drops the rows, without notification.
void CListUI::RemoveAll() {
    m_selected.clear();
    m_iAnchor = -1;
    m_pList->RemoveAll();
}

// m_selected is ascending, so the front is the lowest selected row.
int CListUI::GetCurSel() const { return m_selected.empty() ? -1 : m_selected.front(); }

// binary_search relies on the ascending order that SetSelection keeps.
bool CListUI::IsItemSelected(int iIndex) const {
    return std::binary_search(m_selected.begin(), m_selected.end(), iIndex);
}

// Drops out-of-range rows, sorts them and removes duplicates, so {5,2,5,9} with 6 rows becomes
// {2,5}. Every row's look is then set from the new set. itemselect goes out only when the set
// changed, with the new lowest row in wParam and the old one in lParam, each -1 when empty.
void CListUI::SetSelection(const std::vector<int>& rows, bool bTriggerEvent) {
    int oldCur = GetCurSel();
    std::vector<int> wanted;
    for (int row : rows)
        if (row >= 0 && row < GetCount()) wanted.push_back(row);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    bool changed = wanted != m_selected;
    m_selected = wanted;
    for (int i = 0; i < GetCount(); ++i) {
        auto* item = static_cast<IListItemUI*>(GetItemAt(i)->GetInterface(L"ListItem"));
        if (item) item->SetSelectedState(IsItemSelected(i));
    }
    if (changed && bTriggerEvent && m_pManager)
        m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, static_cast<WPARAM>(GetCurSel()),
                               static_cast<LPARAM>(oldCur));
}

// Any negative index clears the selection and returns true. A missing, hidden or disabled row
// fails with nothing changed. Otherwise the row becomes the only selection and the anchor for
// Shift ranges, and is scrolled into view.
bool CListUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
    if (bTakeFocus) SetFocus();
    if (iIndex < 0) {
        SetSelection({}, bTriggerEvent);
        return true;
    }
    CControlUI* control = GetItemAt(iIndex);
    if (!control || !control->IsVisible() || !control->IsEnabled()) return false;
    m_iAnchor = iIndex;
    SetSelection({iIndex}, bTriggerEvent);
    EnsureVisible(iIndex);
    return true;
}

// Turning multiple selection off keeps only the lowest selected row and notifies.
void CListUI::SetMultiSelect(bool bMultiSel) {
    m_bMultiSel = bMultiSel;
    if (!bMultiSel && m_selected.size() > 1) SetSelection({m_selected.front()}, true);
}

// Unlike SelectItem, this checks enabled but not visible, and neither moves the anchor nor
// scrolls. An already selected row is fine, since SetSelection removes duplicates.
bool CListUI::SelectMultiItem(int iIndex, bool bTakeFocus) {
    if (!m_bMultiSel) return SelectItem(iIndex, bTakeFocus);
    if (bTakeFocus) SetFocus();
    CControlUI* control = GetItemAt(iIndex);
    if (!control || !control->IsEnabled()) return false;
    std::vector<int> rows = m_selected;
    rows.push_back(iIndex);
    SetSelection(rows, true);
    return true;
}

// With bOthers, iIndex stays selected only if it already was, otherwise everything is cleared; it
// returns true either way. Without bOthers, it returns false when the row was not selected.
bool CListUI::UnSelectItem(int iIndex, bool bOthers) {
    if (bOthers) {
        SetSelection(IsItemSelected(iIndex) ? std::vector<int>{iIndex} : std::vector<int>{}, true);
        return true;
    }
    if (!IsItemSelected(iIndex)) return false;
    std::vector<int> rows;
    for (int row : m_selected)
        if (row != iIndex) rows.push_back(row);
    SetSelection(rows, true);
    return true;
}

// Disabled rows are skipped; without multiple selection only the first enabled row is kept.
void CListUI::SelectAllItems() {
    std::vector<int> rows;
    for (int i = 0; i < GetCount(); ++i)
        if (GetItemAt(i)->IsEnabled()) rows.push_back(i);
    if (!m_bMultiSel && rows.size() > 1) rows.resize(1);
    SetSelection(rows, true);
}

void CListUI::UnSelectAllItems() { SetSelection({}, true); }

// Example with {2,5,9}: -1 gives 2, 5 gives 9, and 9 gives -1.
int CListUI::GetNextSelItem(int nItem) const {
    auto it = std::upper_bound(m_selected.begin(), m_selected.end(), nItem);
    return it == m_selected.end() ? -1 : *it;
}

// Does nothing unless the body's vertical scroll bar is shown. Otherwise it scrolls by the
// overhang. Example: with the view at 100..300 and the row at 320..350, pos.cy grows by 50; a row
// at 70 moves pos.cy back by 30.
void CListUI::EnsureVisible(int iIndex) {
    CControlUI* control = GetItemAt(iIndex);
    if (!control || !m_pList->GetVerticalScrollBar() || !m_pList->GetVerticalScrollBar()->IsVisible()) return;
    RECT view = m_pList->GetPos();
    RECT rc = control->GetPos();
    SIZE pos = m_pList->GetScrollPos();
    if (rc.top < view.top)
        pos.cy -= view.top - rc.top;
    else if (rc.bottom > view.bottom)
        pos.cy += rc.bottom - view.bottom;
    else
        return;
    m_pList->SetScrollPos(pos);
}

// Ctrl toggles the clicked row and makes it the anchor. Shift selects anchor through clicked row
// inclusive and keeps the anchor: anchor 3 and a click on 7 give 3..7, then a Shift click on 1
// gives 1..3. Otherwise, or with no anchor, the row is selected alone.
void CListUI::ItemButtonDown(IListItemUI* pItem, const TEventUI& event) {
    int index = pItem->GetIndex();
    SetFocus();
    if (m_bMultiSel && (event.wKeyState & MK_CONTROL)) {
        IsItemSelected(index) ? UnSelectItem(index) : SelectMultiItem(index);
        m_iAnchor = index;
        return;
    }
    if (m_bMultiSel && (event.wKeyState & MK_SHIFT) && m_iAnchor >= 0) {
        std::vector<int> rows;
        for (int i = std::min(m_iAnchor, index); i <= std::max(m_iAnchor, index); ++i) rows.push_back(i);
        SetSelection(rows, true);
        return;
    }
    SelectItem(index);
}

// Builds the notification by hand so lParam can carry the row control. With no row (the list's own
// context menu), wParam is -1 and lParam 0. The selection is unchanged.
void CListUI::ItemContextMenu(IListItemUI* pItem, const TEventUI& event) {
    if (!m_pManager) return;
    TNotifyUI msg;
    msg.sType = DUI_MSGTYPE_MENU;
    msg.pSender = this;
    msg.wParam = pItem ? static_cast<WPARAM>(pItem->GetIndex()) : static_cast<WPARAM>(-1);
    msg.lParam = pItem ? reinterpret_cast<LPARAM>(pItem->GetItemControl()) : 0;
    m_pManager->SendNotify(msg);
}

// The list's scroll position is the body's.
SIZE CListUI::GetScrollPos() const { return m_pList->GetScrollPos(); }
SIZE CListUI::GetScrollRange() const { return m_pList->GetScrollRange(); }
void CListUI::SetScrollPos(SIZE szPos, bool bMsg) { m_pList->SetScrollPos(szPos, bMsg); }

// Columns are recomputed after layout because they come from the header items' positions.
void CListUI::SetPos(RECT rc, bool bNeedInvalidate) {
    CVerticalLayoutUI::SetPos(rc, bNeedInvalidate);
    UpdateColumns();
}

void CListUI::UpdateColumns() {
    // The column count follows the header's item count, capped at UILIST_MAX_COLUMNS; a visible
    // header lends its items' rectangles directly.
    m_ListInfo.nColumns = std::min(m_pHeader->GetCount(), UILIST_MAX_COLUMNS);
    if (m_pHeader->IsVisible()) {
        for (int i = 0; i < m_ListInfo.nColumns; ++i) m_ListInfo.rcColumn[i] = m_pHeader->GetItemAt(i)->GetPos();
        return;
    }
    // A hidden header still gives the columns: lay them out along the body's width.
    RECT body = m_pList->GetPos();
    // Columns sit side by side from the body's left, and a zero fixed width takes the rest, never
    // below 0. Example: body 0..300 with widths 100, 0, 50 gives 0..100, 100..300, 300..350.
    long x = body.left;
    for (int i = 0; i < m_ListInfo.nColumns; ++i) {
        CControlUI* column = m_pHeader->GetItemAt(i);
        long w = column->GetFixedWidth();
        if (w == 0) w = std::max(0L, body.right - x);
        m_ListInfo.rcColumn[i] = {x, body.top, x + w, body.bottom};
        x += w;
    }
}

void CListUI::DoEvent(TEventUI& event) {
    switch (event.Type) {
        case UIEVENT_KEYDOWN: {
            // Moves start from the anchor, or from the current row when there is none; with
            // nothing selected, Down selects row 0. Each move goes through SelectItem, so a hidden
            // or disabled neighbour stops the move. Every key is consumed.
            int cur = m_iAnchor >= 0 ? m_iAnchor : GetCurSel();
            if (event.chKey == VK_UP && cur > 0)
                SelectItem(cur - 1);
            else if (event.chKey == VK_DOWN && cur + 1 < GetCount())
                SelectItem(cur + 1);
            else if (event.chKey == VK_HOME && GetCount() > 0)
                SelectItem(0);
            else if (event.chKey == VK_END && GetCount() > 0)
                SelectItem(GetCount() - 1);
            else if (event.chKey == 'A' && (event.wKeyState & MK_CONTROL) && m_bMultiSel)
                SelectAllItems();
            return;
        }
        case UIEVENT_SCROLLWHEEL: m_pList->DoEvent(event); return;
        // A context menu on the list itself reports no row.
        case UIEVENT_CONTEXTMENU: ItemContextMenu(nullptr, event); return;
        default: CVerticalLayoutUI::DoEvent(event);
    }
}

// item* attributes land in m_ListInfo and repaint the list. For header, the values hidden or false
// hide it and any other value shows it. Scroll-bar attributes go to the body, the part that
// scrolls.
void CListUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    if (SetListInfoAttribute(m_ListInfo, pstrName, pstrValue))
        Invalidate();
    else if (name == L"header")
        m_pHeader->SetVisible(_wcsicmp(pstrValue, L"hidden") != 0 && _wcsicmp(pstrValue, L"false") != 0);
    else if (name == L"headerbkimage")
        m_pHeader->SetBkImage(pstrValue);
    else if (name == L"multiselect")
        SetMultiSelect(ParseBool(pstrValue));
    else if (name == L"vscrollbar" || name == L"hscrollbar" || name == L"vscrollbarstyle" ||
             name == L"hscrollbarstyle" || name == L"scrollstepsize")
        m_pList->SetAttribute(pstrName, pstrValue);
    else
        CVerticalLayoutUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace DuiLib
