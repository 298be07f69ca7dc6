/*
 * A combo box that paints the selected row's text and, when activated, opens a pop-up window
 * (CComboWnd) showing its own rows. Activate creates the window, and its WM_CREATE moves the rows
 * into a vertical layout run by the pop-up's own paint manager. WM_DESTROY hands them back through
 * ReturnRows, and OnFinalMessage clears the combo's m_pWindow and deletes the window object. The
 * combo and the window share m_pWindow (through friend access) and the selection index. Every
 * selection change goes through SelectItem, and adding or removing rows closes any open drop-down.
 */
#include "ui/controls/combo.h"

#include <algorithm>

#include "ui/controls/scrollbar.h"
#include "ui/core/paint_manager.h"
#include "ui/core/window_wnd.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

// The drop-down: a pop-up window of its own that shows the combo's rows for
// as long as it is open (the rows stay owned by the combo).
class CComboWnd : public CWindowWnd, public INotifyUI {
public:
    // The combo's destructor closes the drop-down, so m_pOwner stays valid for as long as the
    // window exists.
    explicit CComboWnd(CComboUI* owner) : m_pOwner(owner) {}

    // Create sends WM_CREATE before it returns, so the rows are already in the pop-up when Open
    // reports success; on failure Activate deletes this object itself.
    bool Open() {
        HWND parent = m_pOwner->GetManager()->GetPaintWindow();
        RECT rc = PlaceBelowOwner();
        return Create(parent, nullptr, WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, rc) != nullptr;
    }

    void Notify(TNotifyUI&) override {}

protected:
    LPCTSTR GetWindowClassName() const override { return L"ComboWnd"; }
    UINT GetClassStyle() const override { return CS_DBLCLKS | CS_DROPSHADOW; }

    // The width is the drop box's cx, or the combo's width when cx is 0. The height is 2 scaled
    // pixels of border plus each visible row's estimated height, where a row estimating 0 counts
    // as the default font height plus 8 scaled pixels. For example, three 20-pixel rows at 100%
    // give 2 + 60 = 62, which is under the cap.
    RECT PlaceBelowOwner() {
        RECT item = m_pOwner->GetPos();
        SIZE box = m_pOwner->GetDropBoxSize();
        int width = box.cx > 0 ? box.cx : item.right - item.left;
        CPaintManagerUI* pm = m_pOwner->GetManager();
        const CDpiScale& scale = pm->GetDpiScale();
        double height = scale.Scale(2);  // the list's border
        for (int i = 0; i < m_pOwner->GetCount(); ++i) {
            CControlUI* row = m_pOwner->GetItemAt(i);
            if (!row->IsVisible()) continue;
            const UiSizeF sz = row->EstimateSize(UiSizeF{static_cast<double>(width), static_cast<double>(box.cy)});
            height += sz.cy > 0 ? sz.cy : pm->GetDefaultFontInfo()->tm.tmHeight + scale.Scale(8);
        }
        // The cap is the drop box's cy, or 150 scaled pixels when cy is 0; ten 24-pixel rows give
        // 242, which is cut to 150, and the layout's vertical scroll bar covers the rest.
        height = std::min<double>(RoundPixel(height), box.cy > 0 ? box.cy : scale.Scale(150));
        POINT topLeft = {item.left, item.bottom};
        ClientToScreen(pm->GetPaintWindow(), &topLeft);
        MONITORINFO mi = {sizeof(mi)};
        GetMonitorInfoW(MonitorFromPoint(topLeft, MONITOR_DEFAULTTONEAREST), &mi);
        const long tall = static_cast<long>(height);
        RECT rc = {topLeft.x, topLeft.y, topLeft.x + width, topLeft.y + tall};
        // The upward placement ends at the combo's top edge, and the top of the work area is not
        // checked.
        if (rc.bottom > mi.rcWork.bottom) {  // no room below: open upwards
            POINT top = {item.left, item.top};
            ClientToScreen(pm->GetPaintWindow(), &top);
            rc = {top.x, top.y - tall, top.x + width, top.y};
        }
        // The right edge is pulled in first and the left edge second, so when the box is wider
        // than the work area its left edge wins.
        if (rc.right > mi.rcWork.right) OffsetRect(&rc, mi.rcWork.right - rc.right, 0);
        if (rc.left < mi.rcWork.left) OffsetRect(&rc, mi.rcWork.left - rc.left, 0);
        return rc;
    }

    // Every message not answered by an early return, WM_CREATE included, goes on to the pop-up's
    // paint manager and then to the default window handling.
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override {
        switch (uMsg) {
            case WM_CREATE: {
                m_pm.Init(m_hWnd);
                m_pm.SetResourceParent(m_pOwner->GetManager());
                // The layout's manager is set before EnableScrollBar, because the new scroll bar
                // takes the manager's default "ScrollBar" attributes only when a manager is
                // present. The drop box attributes are applied after the built-in colours, so they
                // override them.
                m_pLayout = new CVerticalLayoutUI;
                m_pLayout->SetBkColor(0xFFFFFFFF);
                m_pLayout->SetBorderColor(0xFFC6C6C6);
                m_pLayout->SetBorderSize(1);  // layout units: in no window yet
                m_pLayout->SetInset({1, 1, 1, 1});
                m_pLayout->SetManager(&m_pm, nullptr, false);
                m_pLayout->EnableScrollBar(true, false);
                m_pLayout->ApplyAttributeList(m_pOwner->GetDropBoxAttributeList());
                // Auto-destroy is off so that removing the rows, or tearing down the layout, never
                // deletes controls that belong to the combo.
                m_pLayout->SetAutoDestroy(false);
                // Adding a row re-parents it to this layout and attaches it to the pop-up's
                // manager, so the row now paints and takes input here.
                for (int i = 0; i < m_pOwner->GetCount(); ++i) m_pLayout->Add(m_pOwner->GetItemAt(i));
                m_pm.AttachDialog(m_pLayout);
                m_pm.AddNotifier(this);
                ::ShowWindow(m_hWnd, SW_SHOW);
                SetForegroundWindow(m_hWnd);
                ::SetFocus(m_hWnd);
                return 0;
            }
            case WM_KILLFOCUS:
                // wParam names the window gaining focus, so focus moving to anything other than
                // the pop-up closes it.
                if (reinterpret_cast<HWND>(wParam) != m_hWnd) Close();
                break;
            case WM_ACTIVATE:
                if (LOWORD(wParam) == WA_INACTIVE) Close();
                break;
            case WM_KEYDOWN:
                if (wParam == VK_ESCAPE || wParam == VK_RETURN) {
                    Close();
                    return 0;
                }
                // Up and Down are handed to the combo, which moves the selection by one row while
                // the list stays open.
                if (wParam == VK_UP || wParam == VK_DOWN) {
                    TEventUI event;
                    event.Type = UIEVENT_KEYDOWN;
                    event.chKey = static_cast<TCHAR>(wParam);
                    m_pOwner->DoEvent(event);
                    return 0;
                }
                break;
            case WM_MOUSEWHEEL: {
                LRESULT lRes = 0;
                if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
                break;
            }
            // The rows go back before the pop-up's manager tears down its tree; the message then
            // still reaches that manager below.
            case WM_DESTROY: ReturnRows(); break;
            default: break;
        }
        LRESULT lRes = 0;
        if (m_pm.MessageHandler(uMsg, wParam, lParam, lRes)) return lRes;
        return CWindowWnd::HandleMessage(uMsg, wParam, lParam);
    }

    // The pointer is cleared only if it still names this window, because CloseDropDown clears it
    // itself. Invalidate repaints the combo, whose pushed look and border colour depend on
    // m_pWindow. The object was allocated with new in Activate.
    void OnFinalMessage(HWND) override {
        if (m_pOwner->m_pWindow == this) m_pOwner->m_pWindow = nullptr;
        m_pOwner->Invalidate();
        delete this;
    }

private:
    // Gives the rows back to the combo before the drop-down's tree goes.
    void ReturnRows() {
        // The guard makes a second call do nothing, since m_pLayout is cleared at the end.
        if (!m_pLayout) return;
        m_pLayout->RemoveAll();  // auto-destroy is off: the rows survive
        for (int i = 0; i < m_pOwner->GetCount(); ++i)
            m_pOwner->GetItemAt(i)->SetManager(m_pOwner->GetManager(), m_pOwner, false);
        m_pLayout = nullptr;
    }

    CComboUI* m_pOwner;
    // The pop-up's own paint manager; it takes resources from the combo's manager.
    CPaintManagerUI m_pm;
    // The pop-up's root layout: null before WM_CREATE and after ReturnRows.
    CVerticalLayoutUI* m_pLayout = nullptr;
};

// These list defaults apply to the rows: text padding and the hot and selected background colours.
CComboUI::CComboUI() {
    m_ListInfo.rcTextPadding = {4, 0, 4, 0};
    m_ListInfo.dwHotBkColor = 0xFFE9F5FF;
    m_ListInfo.dwSelectedBkColor = 0xFFCDE8FF;
}

// The drop-down must close first, so the rows are back in the combo before the container's
// destructor removes them.
CComboUI::~CComboUI() { CloseDropDown(); }

LPVOID CComboUI::GetInterface(LPCTSTR pstrName) {
    if (_wcsicmp(pstrName, L"Combo") == 0) return this;
    // The cast adjusts the pointer to the IListOwnerUI base, which can differ from this under
    // multiple inheritance.
    if (_wcsicmp(pstrName, L"IListOwner") == 0) return static_cast<IListOwnerUI*>(this);
    return CContainerUI::GetInterface(pstrName);
}

UINT CComboUI::GetControlFlags() const { return IsEnabled() ? UIFLAG_TABSTOP : 0; }

CDuiString CComboUI::GetText() const {
    // GetItemAt returns null for -1, so having no selection yields an empty string.
    CControlUI* row = GetItemAt(m_iCurSel);
    return row ? row->GetText() : CDuiString();
}

void CComboUI::SetEnabled(bool bEnable) {
    CContainerUI::SetEnabled(bEnable);
    // Clearing the hot and pushed flags stops a stale pressed look when the combo is enabled
    // again.
    if (!IsEnabled()) m_uButtonState = 0;
}

bool CComboUI::Activate() {
    // Activate refuses when the base refuses, when the drop-down is already open, or when the
    // combo is in no window.
    if (!CControlUI::Activate() || m_pWindow || !m_pManager) return false;
    m_pWindow = new CComboWnd(this);
    // No HWND was made, so OnFinalMessage will never run; the object has to be deleted here.
    if (!m_pWindow->Open()) {
        delete m_pWindow;
        m_pWindow = nullptr;
        return false;
    }
    m_pManager->SendNotify(this, DUI_MSGTYPE_DROPDOWN);
    Invalidate();
    return true;
}

// m_pWindow is cleared before destroying the window, so OnFinalMessage leaves it alone and a
// re-entrant call returns early. DestroyWindow delivers WM_DESTROY at once, so the rows are back
// before this function returns.
void CComboUI::CloseDropDown() {
    if (!m_pWindow) return;
    CComboWnd* window = m_pWindow;
    m_pWindow = nullptr;
    if (window->GetHWND())
        DestroyWindow(window->GetHWND());  // its final message deletes it
    else
        delete window;
}

void CComboUI::ReindexFrom(int iIndex) {
    // Only rows exposing "ListItem" get an index; a negative start is treated as 0.
    for (int i = std::max(0, iIndex); i < GetCount(); ++i) {
        auto* item = static_cast<IListItemUI*>(GetItemAt(i)->GetInterface(L"ListItem"));
        if (item) item->SetIndex(i);
    }
}

bool CComboUI::Add(CControlUI* pControl) { return AddAt(pControl, GetCount()); }

bool CComboUI::AddAt(CControlUI* pControl, int iIndex) {
    if (!pControl) return false;
    auto* item = static_cast<IListItemUI*>(pControl->GetInterface(L"ListItem"));
    if (item) item->SetOwner(this);
    if (!CContainerUI::AddAt(pControl, iIndex)) return false;
    // Example: with the selection at 2, an insert at 1 moves it to 3, while an insert at 3 leaves
    // it at 2. A selection of -1 is unaffected, because the base rejects negative indexes.
    if (m_iCurSel >= iIndex) ++m_iCurSel;
    ReindexFrom(iIndex);
    // The open pop-up's layout holds the old set of rows, so it is closed rather than left out of
    // date.
    if (m_pWindow) CloseDropDown();
    if (item && item->IsSelected()) {  // selected="true" in the layout
        // A row that arrives already selected is cleared and then chosen through SelectItem
        // without an event, so the previous row is unselected and m_iCurSel matches.
        item->SetSelectedState(false);
        SelectItem(iIndex, false, false);
    }
    return true;
}

bool CComboUI::Remove(CControlUI* pControl, bool bDoNotDestroy) {
    int at = GetItemIndex(pControl);
    // Removal goes through the combo's RemoveAt, so the selection index is adjusted too.
    return at >= 0 && RemoveAt(at, bDoNotDestroy);
}

bool CComboUI::RemoveAt(int iIndex, bool bDoNotDestroy) {
    // The pop-up is closed first, so the row is back under the combo before it may be deleted.
    if (m_pWindow) CloseDropDown();
    if (!CContainerUI::RemoveAt(iIndex, bDoNotDestroy)) return false;
    // Example: with the selection at 3, removing 1 gives 2, and removing 3 gives -1. No itemselect
    // is sent in either case.
    if (m_iCurSel == iIndex)
        m_iCurSel = -1;
    else if (m_iCurSel > iIndex)
        --m_iCurSel;
    ReindexFrom(iIndex);
    Invalidate();
    return true;
}

void CComboUI::RemoveAll() {
    if (m_pWindow) CloseDropDown();
    // Clearing the selection sends no notification.
    m_iCurSel = -1;
    CContainerUI::RemoveAll();
    Invalidate();
}

bool CComboUI::SelectItem(int iIndex, bool bTakeFocus, bool bTriggerEvent) {
    if (bTakeFocus) SetFocus();
    // Choosing the current row, -1 included, succeeds without a notification; any negative index
    // clears the selection.
    if (iIndex == m_iCurSel) return true;
    int old = m_iCurSel;
    if (iIndex >= 0) {
        CControlUI* row = GetItemAt(iIndex);
        // The rows of a disabled combo are disabled with it; code may still
        // choose one then. In an enabled combo a disabled row is refused.
        if (!row || !row->IsVisible() || (IsEnabled() && !row->IsEnabled())) return false;
    }
    if (auto* prev = GetItemAt(old)) {
        if (auto* item = static_cast<IListItemUI*>(prev->GetInterface(L"ListItem"))) item->SetSelectedState(false);
    }
    m_iCurSel = iIndex < 0 ? -1 : iIndex;
    if (auto* now = GetItemAt(m_iCurSel)) {
        if (auto* item = static_cast<IListItemUI*>(now->GetInterface(L"ListItem"))) item->SetSelectedState(true);
    }
    Invalidate();
    // The notification carries the new index and then the old one.
    if (bTriggerEvent && m_pManager) m_pManager->SendNotify(this, DUI_MSGTYPE_ITEMSELECT, m_iCurSel, old);
    return true;
}

void CComboUI::ItemButtonDown(IListItemUI* pItem, const TEventUI&) {
    SelectItem(pItem->GetIndex());
    if (m_pWindow) m_pWindow->Close();  // posted: the row's "itemclick" comes first
}

void CComboUI::SetPos(RECT rc, bool bNeedInvalidate) {
    // CContainerUI::SetPos would stretch every row over the combo's own rectangle.
    CControlUI::SetPos(rc, bNeedInvalidate);  // the rows live in the drop-down
}

void CComboUI::DoEvent(TEventUI& event) {
    if (ForwardMouseWhenDisabled(event)) return;
    switch (event.Type) {
        case UIEVENT_BUTTONDOWN:
            if (IsEnabled()) {
                Activate();
                m_uButtonState |= UISTATE_PUSHED;
                Invalidate();
            }
            return;
        case UIEVENT_BUTTONUP:
            m_uButtonState &= ~UISTATE_PUSHED;
            Invalidate();
            return;
        case UIEVENT_KEYDOWN:
            // When the neighbouring row is hidden, or disabled in an enabled combo, SelectItem
            // refuses it and the key does nothing.
            if (event.chKey == VK_UP && m_iCurSel > 0)
                SelectItem(m_iCurSel - 1);
            else if (event.chKey == VK_DOWN && m_iCurSel + 1 < GetCount())
                SelectItem(m_iCurSel + 1);
            else if (event.chKey == VK_F4 || event.chKey == VK_SPACE)
                Activate();
            return;
        case UIEVENT_MOUSEENTER:
            m_uButtonState |= UISTATE_HOT;
            Invalidate();
            return;
        case UIEVENT_MOUSELEAVE:
            m_uButtonState &= ~UISTATE_HOT;
            Invalidate();
            return;
        default:  // the wheel too: it scrolls the page around a closed combo, never its value
            CControlUI::DoEvent(event);
    }
}

CControlUI* CComboUI::FindControl(FINDCONTROLPROC Proc, LPVOID pData, UINT uFlags) {
    // The rows are not on the combo: a point never finds them here.
    if (uFlags & UIFIND_HITTEST) return CControlUI::FindControl(Proc, pData, uFlags);
    // Searches that are not hit tests, such as a search by name, still reach the rows.
    return CContainerUI::FindControl(Proc, pData, uFlags);
}

// Only the combo's own look is painted here; its rows are drawn only inside the pop-up.
void CComboUI::DoPaint(HDC hDC, const RECT& rcPaint) { CControlUI::DoPaint(hDC, rcPaint); }

// The image is chosen in this order: disabled, then pushed or open, then hot, then focused, then
// normal. A missing or failed image falls back to the normal one, and then to a drawn box.
void CComboUI::PaintStatusImage(HDC hDC) {
    const CDuiString* image = &m_sNormalImage;
    if (!IsEnabled())
        image = &m_sDisabledImage;
    else if ((m_uButtonState & UISTATE_PUSHED) || m_pWindow)
        image = &m_sPushedImage;
    else if (m_uButtonState & UISTATE_HOT)
        image = &m_sHotImage;
    else if (m_bFocused)
        image = &m_sFocusedImage;
    if (!image->IsEmpty() && DrawImage(hDC, *image)) return;
    if (!m_sNormalImage.IsEmpty() && DrawImage(hDC, m_sNormalImage)) return;
    // No images: a plain box with a small arrow.
    if (m_dwBackColor == 0) CRenderEngine::DrawColor(hDC, m_rcItem, 0xFFFFFFFF);
    const CDpiScale& scale = GetDpiScale();
    if (m_borderSize == 0) {
        // The border turns blue while the combo is hot or its drop-down is open.
        DWORD border = (m_uButtonState & UISTATE_HOT) || m_pWindow ? 0xFF4EA4FD : 0xFFC6C6C6;
        CRenderEngine::DrawRect(hDC, m_rcItem, scale.Scale(1), border);
    }
    // A small triangle pointing down, one row of it per layout unit.
    const int unit = std::max(1, scale.Scale(1));
    // Row i runs from cx-(3-i)·unit to cx+(4-i)·unit, so at 100% the rows are 7, 5, 3 and 1 pixels
    // wide. At 200% they are 14, 10, 6 and 2 pixels wide, each 2 pixels tall.
    int cx = m_rcItem.right - scale.Scale(11), cy = (m_rcItem.top + m_rcItem.bottom) / 2 - unit;
    DWORD arrow = IsEnabled() ? 0xFF666666 : 0xFFB0B0B0;
    for (int i = 0; i < 4; ++i)
        CRenderEngine::DrawColor(hDC, {cx - (3 - i) * unit, cy + i * unit, cx + (4 - i) * unit, cy + (i + 1) * unit},
                                 arrow);
}

void CComboUI::PaintText(HDC hDC) {
    CControlUI* row = GetItemAt(m_iCurSel);
    // With no selection, or with no window, no text is drawn.
    if (!row || !m_pManager) return;
    RECT rc = m_rcItem;
    const RECT padding = GetTextPadding();
    rc.left += padding.left;
    rc.right -= padding.right;
    rc.top += padding.top;
    rc.bottom -= padding.bottom;
    // Colour order when enabled: the combo's text colour, then the list's text colour, then the
    // manager's default. When disabled: the combo's disabled colour, then the manager's default
    // disabled colour.
    DWORD color = !IsEnabled() ? (m_dwDisabledTextColor ? m_dwDisabledTextColor : m_pManager->GetDefaultDisabledColor())
                  : m_dwTextColor          ? m_dwTextColor
                  : m_ListInfo.dwTextColor ? m_ListInfo.dwTextColor
                                           : m_pManager->GetDefaultFontColor();
    int font = m_iFont >= 0 ? m_iFont : m_ListInfo.nFont;
    // The text is forced onto one vertically centred line with an ellipsis, whatever the list's
    // style says about word wrapping.
    UINT style = (m_ListInfo.uTextStyle & ~DT_WORDBREAK) | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
    CRenderEngine::DrawText(hDC, m_pManager, rc, row->GetText(), color, font, style);
}

void CComboUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // List attributes are tried first; any name the list info accepts stops here and never reaches
    // the combo's own branches.
    if (SetListInfoAttribute(m_ListInfo, pstrName, pstrValue)) return;
    if (name == L"textpadding") {
        // The parsed value is stored as layout units as it is, while SetTextPadding converts from
        // pixels.
        m_textPadding = ToRectF(ParseRect(pstrValue));
        Invalidate();
    } else if (name == L"normalimage")
        m_sNormalImage = pstrValue;
    else if (name == L"hotimage")
        m_sHotImage = pstrValue;
    else if (name == L"pushedimage")
        m_sPushedImage = pstrValue;
    else if (name == L"focusedimage")
        m_sFocusedImage = pstrValue;
    else if (name == L"disabledimage")
        m_sDisabledImage = pstrValue;
    else if (name == L"dropboxsize") {
        SIZE box = ParseSize(pstrValue);
        // This is also stored in layout units; GetDropBoxSize converts it to pixels when the
        // pop-up is placed.
        m_dropBox = {static_cast<double>(box.cx), static_cast<double>(box.cy)};
    } else if (name == L"dropbox")
        m_sDropBoxAttributes = pstrValue;
    else if (name == L"font")
        m_iFont = ParseInt(pstrValue);
    else if (name == L"textcolor")
        m_dwTextColor = ParseColor(pstrValue);
    else if (name == L"disabledtextcolor")
        m_dwDisabledTextColor = ParseColor(pstrValue);
    else if (name == L"align")
        m_ListInfo.uTextStyle = ApplyHAlign(m_ListInfo.uTextStyle, pstrValue);
    else
        CContainerUI::SetAttribute(pstrName, pstrValue);
}

}  // namespace DuiLib
