/*
 * Builds skinned pop-up menus and turns a choice into a posted command. CMenuWnd creates a pop-up
 * window whose paint manager loads the layout, finds the CMenuUI, applies check states, then sizes
 * and places itself from CMenuUI::ContentSize. CMenuElementUI measures, paints and turns a mouse
 * release into an item click. Notify passes that click to Choose, which hides the window, fills a
 * heap MenuCmd counted in g_pendingCommands and posts it to the main window; DeleteMenuCmd frees
 * it. The menu closes on a choice, Esc, deactivation or lost focus, and OnFinalMessage clears the
 * caller's slot and deletes a menu whose Init succeeded.
 */
#include "ui/menu/menu.h"

#include <algorithm>
#include <atomic>

#include "common/logger.h"
#include "common/posted_records.h"
#include "common/text_convert.h"
#include "ui/controls/scrollbar.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

namespace {
// Records made by Choose and not yet freed: Choose adds one, DeleteMenuCmd takes one away, and
// atomic updates need no lock.
std::atomic<int> g_pendingCommands{0};
}

// Unregisters the record before freeing it, so the posted-record bookkeeping never holds a dead
// pointer. Null does nothing and leaves the count as it was. Each record must be freed exactly
// once, because every call lowers the count.
void CPaintManagerUI::DeleteMenuCmd(MenuCmd* pCmd) {
    if (!pCmd) return;
    ForgetPostedRecord(pCmd);
    delete pCmd->element;
    delete pCmd;
    --g_pendingCommands;
}

int CMenuWnd::PendingCommandCount() { return g_pendingCommands.load(); }

// ---- CMenuUI ----------------------------------------------------------------

CMenuUI::CMenuUI() {
    // The list header is hidden so that the first row starts at the top of the menu.
    GetHeader()->SetVisible(false);
    m_ListInfo.dwHotBkColor = 0xFFE9F5FF;
    m_ListInfo.dwSelectedBkColor = 0;  // a menu shows the hot row, not a selection
}

LPVOID CMenuUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"Menu") == 0 ? this : CListUI::GetInterface(pstrName);
}

// Visible items only: the width is the widest item plus its horizontal padding, and the height is
// the sum of the heights plus vertical padding. Each estimate is given a 9999-unit space so that
// it is not limited. Example: two 26-high rows with no padding and a child padding of 2 give
// 26+26+2 = 54 before the insets.
SIZE CMenuUI::ContentSize() {
    const UiSizeF avail = {Exact(9999), Exact(9999)};
    double width = 0, height = 0;
    int shown = 0;
    for (int i = 0; i < GetCount(); ++i) {
        CControlUI* item = GetItemAt(i);
        if (!item->IsVisible()) continue;
        const UiSizeF sz = item->EstimateSize(avail);
        const UiRectF pad = item->GetPaddingExact();
        width = std::max(width, sz.cx + pad.left + pad.right);
        height += sz.cy + pad.top + pad.bottom;
        ++shown;
    }
    // n visible rows have n-1 gaps between them, so a single row adds no child padding.
    if (shown > 1) height += (shown - 1) * GetList()->GetChildPaddingExact();
    const UiRectF inset = GetInsetExact(), bodyInset = GetList()->GetInsetExact();
    width += inset.left + inset.right + bodyInset.left + bodyInset.right;
    height += inset.top + inset.bottom + bodyInset.top + bodyInset.bottom;
    // The width never drops below 60 layout units, scaled to the window's pixels.
    return SIZE{std::max(RoundPixel(width), static_cast<long>(Pixels(60))), RoundPixel(height)};
}

// ---- CMenuElementUI ---------------------------------------------------------

CMenuElementUI::CMenuElementUI() { m_bMouseChildEnabled = true; }

LPVOID CMenuElementUI::GetInterface(LPCTSTR pstrName) {
    return _wcsicmp(pstrName, L"MenuElement") == 0 ? this : CListContainerElementUI::GetInterface(pstrName);
}

// A fixed size wins on each axis, and only a zero axis is computed. Without a manager there is no
// font to measure, so the fixed size is returned unchanged. A separator is 7 units high; a text
// row is its font height plus 10 pixels. The width is the text width plus the text padding (24+16
// units by default), widened to any child's estimate.
UiSizeF CMenuElementUI::EstimateSize(UiSizeF szAvailable) {
    UiSizeF sz = GetFixedSizeExact();
    if (!m_pManager) return sz;
    if (sz.cy == 0) sz.cy = m_bLine ? Exact(7) : m_pManager->GetFontInfo(m_iFont)->tm.tmHeight + Pixels(10);
    if (sz.cx == 0) {
        SIZE text = CRenderEngine::GetTextSize(m_pManager->GetPaintDC(), m_pManager, m_sText, m_iFont, DT_SINGLELINE);
        sz.cx = m_bLine ? 0 : text.cx + Exact(m_textPadding.left + m_textPadding.right);
        for (int i = 0; i < GetCount(); ++i) {
            const UiSizeF child = GetItemAt(i)->EstimateSize(szAvailable);
            sz.cx = std::max(sz.cx, child.cx);
        }
    }
    return sz;
}

void CMenuElementUI::DoPaint(HDC hDC, const RECT& rcPaint) {
    RECT visible;
    // Nothing is drawn when the row lies outside the area being painted.
    if (!IntersectRect(&visible, &rcPaint, &m_rcItem)) return;
    if (m_bLine) {
        // A separator is a 1-pixel line across the middle of the row, inset 4 pixels at each end,
        // with no row background behind it.
        int y = (m_rcItem.top + m_rcItem.bottom) / 2;
        CRenderEngine::DrawColor(hDC, {m_rcItem.left + Pixels(4), y, m_rcItem.right - Pixels(4), y + Pixels(1)},
                                 m_dwLineColor);
        return;
    }
    CListContainerElementUI::DoPaint(hDC, rcPaint);
    if (m_sText.IsEmpty()) return;
    // The row's own text colour is used only while it is set and the row is enabled; otherwise the
    // list's item colour applies, including the list's colour for disabled rows.
    DWORD color = m_dwTextColor && IsEnabled() ? m_dwTextColor : ItemTextColor();
    const RECT padding = PixelRect(m_textPadding);
    RECT rc = {m_rcItem.left + padding.left, m_rcItem.top + padding.top, m_rcItem.right - padding.right,
               m_rcItem.bottom - padding.bottom};
    CRenderEngine::DrawText(hDC, m_pManager, rc, m_sText, color, m_iFont,
                            DT_SINGLELINE | DT_VCENTER | DT_LEFT | DT_NOPREFIX);
    // The tick starts 8 pixels in, inside the default 24-unit left text padding. It is made of
    // three 2u-tall squares stepping down and to the right, then five stepping up, so the tick is
    // 8u wide.
    if (m_bChecked) {
        // A small tick left of the text, drawn in layout units.
        const int u = std::max(1, Pixels(1));
        int x = m_rcItem.left + Pixels(8), y = (m_rcItem.top + m_rcItem.bottom) / 2;
        for (int i = 0; i < 3; ++i)
            CRenderEngine::DrawColor(hDC, {x + i * u, y + (i - 1) * u, x + (i + 1) * u, y + (i + 1) * u}, color);
        for (int i = 0; i < 5; ++i)
            CRenderEngine::DrawColor(hDC, {x + (3 + i) * u, y + (1 - i) * u, x + (4 + i) * u, y + (3 - i) * u}, color);
    }
}

void CMenuElementUI::DoEvent(TEventUI& event) {
    // A separator ignores every mouse event, so it never turns hot and never sends a click.
    if (m_bLine && event.Type > UIEVENT__MOUSEBEGIN && event.Type < UIEVENT__MOUSEEND) return;
    if (event.Type == UIEVENT_BUTTONDOWN || event.Type == UIEVENT_DBLCLICK) return;  // chosen on release
    if (event.Type == UIEVENT_BUTTONUP) {
        // A release outside the row, after the mouse was dragged off it, chooses nothing.
        if (IsEnabled() && PtInRect(&m_rcItem, event.ptMouse)) SendRowNotify(DUI_MSGTYPE_ITEMCLICK);
        return;
    }
    // Events that are not handled above, such as hover, still reach the list element, which shows
    // the hot row.
    CListContainerElementUI::DoEvent(event);
}

void CMenuElementUI::SetAttribute(LPCTSTR pstrName, LPCTSTR pstrValue) {
    CDuiString name(pstrName);
    // Menu-only keys are handled here and every other key goes to the list element. Textpadding is
    // kept in layout units and scaled when it is painted.
    if (name == L"line")
        m_bLine = ParseBool(pstrValue);
    else if (name == L"linecolor")
        m_dwLineColor = ParseColor(pstrValue);
    else if (name == L"checked")
        m_bChecked = ParseBool(pstrValue);
    else if (name == L"checkitem")
        m_bCheckItem = ParseBool(pstrValue);
    else if (name == L"textcolor")
        m_dwTextColor = ParseColor(pstrValue);
    else if (name == L"font")
        m_iFont = ParseInt(pstrValue);
    else if (name == L"textpadding")
        m_textPadding = ToRectF(ParseRect(pstrValue));
    else
        CListContainerElementUI::SetAttribute(pstrName, pstrValue);
}

// ---- CMenuWnd ---------------------------------------------------------------

CMenuWnd::CMenuWnd(CMenuWnd** slot) : m_ppSlot(slot) {
    // The menu is placed in the caller's slot at once, so the caller can see it even before Init
    // runs.
    if (m_ppSlot) *m_ppSlot = this;
}

CMenuWnd::~CMenuWnd() { ClearSlot(); }

void CMenuWnd::ClearSlot() {
    // The slot is cleared only if it still points at this menu, so a slot that already holds a
    // newer menu is left alone.
    if (m_ppSlot && *m_ppSlot == this) *m_ppSlot = nullptr;
    m_ppSlot = nullptr;
}

CMenuWnd* CMenuWnd::CreateMenu(CMenuElementUI* pOwner, LPCTSTR xml, POINT point, CPaintManagerUI* pMainPaintManager,
                               CMenuCheckMap* checks, DWORD dwAlignment, CMenuWnd** slot) {
    auto* menu = new CMenuWnd(slot);
    // A failed Init deletes the menu here, and the destructor then clears the slot.
    if (!menu->Init(pOwner, xml, point, pMainPaintManager, checks, dwAlignment)) {
        delete menu;
        return nullptr;
    }
    return menu;
}

bool CMenuWnd::Init(CMenuElementUI*, LPCTSTR xml, POINT point, CPaintManagerUI* pMainPaintManager,
                    CMenuCheckMap* checks, DWORD dwAlignment) {
    m_sXml = xml;
    m_ptBase = point;
    m_pMainManager = pMainPaintManager;
    m_pChecks = checks;
    m_dwAlignment = dwAlignment;
    m_PaintManager.SetResourceParent(pMainPaintManager);
    HWND owner = pMainPaintManager ? pMainPaintManager->GetPaintWindow() : nullptr;
    // The window is created empty at the point; ResizeMenu gives it its real size once the layout
    // has been built. A failed Create returns before m_bOwnsItself is set, so the caller deletes
    // the object and the window never does.
    if (!Create(owner, L"DuiMenu", WS_POPUP, WS_EX_TOOLWINDOW | WS_EX_TOPMOST, point.x, point.y, 0, 0)) return false;
    m_bOwnsItself = true;
    ResizeMenu();
    return true;
}

void CMenuWnd::InitWindow() {
    // The root is used as the menu if it is one; otherwise the layout is searched for a MenuUI by
    // class. If neither is found, the error is logged and ResizeMenu falls back to a scaled
    // 120x40.
    CControlUI* root = m_PaintManager.GetRoot();
    m_pMenu = root ? static_cast<CMenuUI*>(root->GetInterface(L"Menu")) : nullptr;
    if (!m_pMenu) m_pMenu = static_cast<CMenuUI*>(m_PaintManager.FindSubControlByClass(nullptr, L"MenuUI"));
    if (!m_pMenu) {
        LogBoth("CMenuWnd::InitWindow", "%s has no Menu error", WideToUtf8(m_sXml.Str()).c_str());
        return;
    }
    // Only a root menu with no colour gets white; a menu nested in a frame keeps its own
    // background.
    if (m_pMenu->GetBkColor() == 0 && m_PaintManager.GetRoot() == m_pMenu) m_pMenu->SetBkColor(0xFFFFFFFF);
    if (!m_pChecks) return;
    // Only direct MenuElement items take a checked state from the map, and names that are not in
    // the map keep their layout value.
    for (int i = 0; i < m_pMenu->GetCount(); ++i) {
        auto* element = static_cast<CMenuElementUI*>(m_pMenu->GetItemAt(i)->GetInterface(L"MenuElement"));
        if (!element) continue;
        auto it = m_pChecks->find(element->GetName());
        if (it != m_pChecks->end()) element->SetChecked(it->second);
    }
}

void CMenuWnd::ResizeMenu() {
    // Without a window there is nothing to place.
    if (!m_hWnd) return;
    SIZE size = m_PaintManager.GetDpiScale().Scale(SIZE{120, 40});
    if (m_pMenu) {
        size = m_pMenu->ContentSize();
        CControlUI* root = m_PaintManager.GetRoot();
        if (root && root != m_pMenu) {  // the menu sits inside the window's own layout (a shadow, a frame)
            RECT inset = {};
            if (auto* box = static_cast<CContainerUI*>(root->GetInterface(L"Container"))) inset = box->GetInset();
            size.cx += inset.left + inset.right;
            size.cy += inset.top + inset.bottom;
        }
    }
    SIZE init = m_PaintManager.GetInitSize();
    // The window size from the layout can only widen the menu.
    if (init.cx > 0) size.cx = std::max(size.cx, init.cx);
    MONITORINFO mi = {sizeof(mi)};
    GetMonitorInfoW(MonitorFromPoint(m_ptBase, MONITOR_DEFAULTTONEAREST), &mi);
    RECT rc = {m_ptBase.x, m_ptBase.y, m_ptBase.x + size.cx, m_ptBase.y + size.cy};
    // Example: a point of (500,300), a size of 150x80 and Right|Bottom give the rectangle
    // (350,220)-(500,300).
    if (m_dwAlignment & eMenuAlignment_Right) {
        rc.right = m_ptBase.x;
        rc.left = rc.right - size.cx;
    }
    if (m_dwAlignment & eMenuAlignment_Bottom) {
        rc.bottom = m_ptBase.y;
        rc.top = rc.bottom - size.cy;
    }
    // Right is pushed in before left, and bottom before top, so a menu larger than the work area
    // keeps its left and top edges visible.
    if (rc.right > mi.rcWork.right) OffsetRect(&rc, mi.rcWork.right - rc.right, 0);
    if (rc.left < mi.rcWork.left) OffsetRect(&rc, mi.rcWork.left - rc.left, 0);
    if (rc.bottom > mi.rcWork.bottom) OffsetRect(&rc, 0, mi.rcWork.bottom - rc.bottom);
    if (rc.top < mi.rcWork.top) OffsetRect(&rc, 0, mi.rcWork.top - rc.top);
    // The menu is shown topmost and given the focus, so that a later deactivation or loss of focus
    // closes it.
    SetWindowPos(m_hWnd, HWND_TOPMOST, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, SWP_SHOWWINDOW);
    SetForegroundWindow(m_hWnd);
    ::SetFocus(m_hWnd);
}

void CMenuWnd::Notify(TNotifyUI& msg) {
    if (msg.sType == DUI_MSGTYPE_WINDOWINIT || msg.sType == DUI_MSGTYPE_SETFOCUS || msg.sType == DUI_MSGTYPE_KILLFOCUS)
        return;
    // From an element, only ITEMCLICK acts; its other notifications are dropped.
    auto* element = msg.pSender ? static_cast<CMenuElementUI*>(msg.pSender->GetInterface(L"MenuElement")) : nullptr;
    if (element) {
        if (msg.sType == DUI_MSGTYPE_ITEMCLICK) Choose(element);
        return;
    }
    if (msg.pSender == m_pMenu) return;  // the element list's own selection and scrolling
    // Controls held inside elements are passed on, so the opening window's handlers see them.
    if (m_pMainManager) m_pMainManager->ForwardNotify(msg);
}

void CMenuWnd::Choose(CMenuElementUI* element) {
    // m_bChosen stops a second choice from being made between this call and the window being
    // destroyed.
    if (m_bChosen || element->IsLine() || !element->IsEnabled()) return;
    m_bChosen = true;
    bool checked = element->IsChecked();
    // A check item flips its state and writes it back into the caller's map under the element's
    // name.
    if (element->IsCheckItem()) {
        checked = !checked;
        if (m_pChecks) (*m_pChecks)[element->GetName()] = checked;
    }
    auto* cmd = new MenuCmd;
    ++g_pendingCommands;
    // The record is counted and registered before it is posted, so the receiver can claim it as
    // soon as the message arrives.
    RegisterPostedRecord(cmd);  // the receiver claims it before it reads it
    cmd->name = element->GetName();
    cmd->userData = element->GetUserData();
    cmd->text = element->GetText();
    cmd->checked = checked ? TRUE : FALSE;
    // The copy holds name, text, user data, checked state and tag, and it outlives the real
    // element, which dies with the window.
    cmd->element = new CMenuElementUI;
    cmd->element->SetName(cmd->name);
    cmd->element->SetText(cmd->text);
    cmd->element->SetUserData(cmd->userData);
    cmd->element->SetChecked(checked);
    cmd->element->SetTag(element->GetTag());
    // Off the screen before the command runs: a command may take a picture of
    // the desktop, or put a window where the menu was.
    ::ShowWindow(m_hWnd, SW_HIDE);
    // With no main window, or a failed post, the record is freed here.
    HWND target = m_pMainManager ? m_pMainManager->GetPaintWindow() : nullptr;
    if (!target ||
        !::PostMessageW(target, WM_MENUCLICK, reinterpret_cast<WPARAM>(cmd), reinterpret_cast<LPARAM>(cmd->element))) {
        LogBoth("CMenuWnd::Choose", "PostMessage WM_MENUCLICK %s error %lu", WideToUtf8(cmd->name.Str()).c_str(),
                GetLastError());
        CPaintManagerUI::DeleteMenuCmd(cmd);  // nobody will receive it
    }
    // Close leads to OnFinalMessage, which deletes this menu, so nothing after this line may touch
    // members.
    Close();
}

LRESULT CMenuWnd::MessageHandler(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    // Esc closes the menu; other keys return 0 without being marked handled.
    if (uMsg == WM_KEYDOWN && wParam == VK_ESCAPE) {
        bHandled = true;
        Close();
    }
    return 0;
}

LRESULT CMenuWnd::HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM, bool& bHandled) {
    // Losing activation closes the menu, and bHandled stays false so the base class still handles
    // the message.
    bHandled = false;
    if (uMsg == WM_ACTIVATE && LOWORD(wParam) == WA_INACTIVE) Close();
    return 0;
}

LRESULT CMenuWnd::OnKillFocus(UINT, WPARAM wParam, LPARAM, bool& bHandled) {
    HWND next = reinterpret_cast<HWND>(wParam);
    // wParam is the window that gains the focus and may be null; the menu closes unless the focus
    // stays on it or one of its children.
    if (next != m_hWnd && !(next && IsChild(m_hWnd, next))) Close();
    bHandled = false;
    return 0;
}

// The slot is cleared after the base class finishes. Only a menu that came up deletes itself; one
// that never did is deleted by CreateMenu or by whoever owns it.
void CMenuWnd::OnFinalMessage(HWND hWnd) {
    WindowImplBase::OnFinalMessage(hWnd);
    ClearSlot();
    if (m_bOwnsItself) delete this;
}

}  // namespace DuiLib
