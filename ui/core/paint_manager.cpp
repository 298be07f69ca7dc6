/*
 * Binds a manager to its window and DPI, lays the root control out, and paints it. A plain window
 * is painted through an offscreen buffer that is copied to the screen on WM_PAINT. A layered
 * window is painted into a premultiplied buffer and shown with UpdateLayeredWindowIndirect, either
 * in full or only over collected dirty rectangles. Layered invalidation posts LayeredPaintMessage,
 * and no second message is posted until PaintLayered clears the pending flag. A control removed
 * while an event or notification is being handled is queued and deleted when the outermost
 * CDispatchScope closes, and the shared m_alive flag lets dispatch loops see whether a handler
 * destroyed the manager.
 */
#include "ui/core/paint_manager.h"

#include <algorithm>
#include <cstring>

#include "common/logger.h"
#include "ui/controls/control.h"
#include "ui/core/paint_manager_internal.h"
#include "ui/render/image_decoder.h"
#include "ui/render/render_engine.h"

namespace DuiLib {

// Holds the managers on this thread that have run Init and are not yet destroyed; because it is
// thread_local, each thread has its own list.
std::vector<CPaintManagerUI*>& LiveManagers() {
    static thread_local std::vector<CPaintManagerUI*> managers;
    return managers;
}

// Takes its own copy of the alive flag, so the destructor can still read it after a handler has
// deleted the manager.
CDispatchScope::CDispatchScope(CPaintManagerUI* manager) : m_manager(manager), m_alive(manager->m_alive) {
    ++m_manager->m_nDispatchDepth;
}

CDispatchScope::~CDispatchScope() {
    // The manager is already gone, so m_manager must not be touched.
    if (!*m_alive) return;
    // Only when the outermost scope closes are the queued controls deleted.
    if (--m_manager->m_nDispatchDepth == 0) m_manager->EndDispatch();
}

UINT LayeredPaintMessage() {
    // Registered on the first call only, because it is a function-local static.
    static UINT id = RegisterWindowMessageW(L"DuiLib.LayeredPaint");
    return id;
}

namespace {

// Search callback: returns the control whose position contains the point passed in data, or null
// so the search goes on.
CControlUI* CALLBACK FindByPoint(CControlUI* control, LPVOID data) {
    return PtInRect(&control->GetPos(), *static_cast<POINT*>(data)) ? control : nullptr;
}

CControlUI* CALLBACK FindByName(CControlUI* control, LPVOID data) {
    return control->GetName() == static_cast<LPCTSTR>(data) ? control : nullptr;
}

}  // namespace

// m_alive stays true until the very end of the destructor. The DPI is the system's until Init
// reads the window's.
CPaintManagerUI::CPaintManagerUI() : m_alive(std::make_shared<bool>(true)), m_dpiScale(CDpiScale::OfSystem()) {}

CPaintManagerUI::~CPaintManagerUI() {
    RemoveAllTimers();
    HideToolTip();
    if (m_hwndTooltip) DestroyWindow(m_hwndTooltip);
    m_hwndTooltip = nullptr;
    // Any scope still open sees m_alive turn false and skips EndDispatch, so the queue is emptied
    // here instead.
    for (CControlUI* control : m_delayedCleanup) delete control;
    m_delayedCleanup.clear();
    delete m_pRoot;
    m_pRoot = nullptr;
    RemoveAllImages();
    for (auto& font : m_fonts)
        if (font.second.hFont) DeleteObject(font.second.hFont);
    if (m_defaultFont.hFont) DeleteObject(m_defaultFont.hFont);
    FreeOffscreen();
    if (m_hDcPaint) ReleaseDC(m_hWndPaint, m_hDcPaint);
    auto& live = LiveManagers();
    // Leaves no pointer to this manager in the thread's list.
    live.erase(std::remove(live.begin(), live.end(), this), live.end());
    *m_alive = false;
}

void CPaintManagerUI::Init(HWND hWnd) {
    // Calling Init again with the same window does nothing.
    if (m_hWndPaint == hWnd) return;
    m_hWndPaint = hWnd;
    m_hDcPaint = GetDC(hWnd);
    SetDpi(CDpiScale::OfWindow(hWnd));
    EnsureGdiplus();
    auto& live = LiveManagers();
    // Added at most once.
    if (std::find(live.begin(), live.end(), this) == live.end()) live.push_back(this);
    // A layered flag set before the window existed gets its WS_EX_LAYERED style now.
    if (m_bLayered) ApplyLayeredStyle();
}

SIZE CPaintManagerUI::GetClientSize() const {
    RECT rc = {};
    if (m_hWndPaint) GetClientRect(m_hWndPaint, &rc);
    return SIZE{rc.right - rc.left, rc.bottom - rc.top};
}

void CPaintManagerUI::SetInitSize(int cx, int cy) {
    m_szInitWindowSize = {cx, cy};
    // The size is stored in layout units. The window is resized only before a root is attached, in
    // scaled pixels: for example, 400x300 at 144 DPI comes to 600x450.
    if (!m_pRoot && m_hWndPaint && cx > 0 && cy > 0)
        SetWindowPos(m_hWndPaint, nullptr, 0, 0, m_dpiScale.Scale(cx), m_dpiScale.Scale(cy),
                     SWP_NOZORDER | SWP_NOMOVE | SWP_NOACTIVATE);
}

void CPaintManagerUI::SetDpi(int dpi) {
    // Ignores non-positive values and the current DPI, so a repeated WM_DPICHANGED costs nothing.
    if (dpi <= 0 || dpi == m_dpiScale.Dpi()) return;
    m_dpiScale = CDpiScale(dpi);
    RemakeFonts();
    // The buffer is dropped so that the next paint makes one at the new client size.
    FreeOffscreen();
    // After a DPI change a layered window repaints in full, not just the collected rectangles.
    m_bLayeredAll = true;
    m_bUpdateNeeded = true;
    if (m_pRoot) m_pRoot->NeedUpdate();
    Invalidate();
}

void CPaintManagerUI::OnDpiChanged(WPARAM wParam, LPARAM lParam, bool takeSuggestedRect) {
    // LOWORD is the new X-axis DPI; the Y value in HIWORD is not read.
    SetDpi(LOWORD(wParam));
    const auto* suggested = reinterpret_cast<const RECT*>(lParam);
    if (takeSuggestedRect && suggested && m_hWndPaint)
        SetWindowPos(m_hWndPaint, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
    // Lays out now, at the new DPI and size, rather than at the next paint.
    UpdateLayout();
}

void CPaintManagerUI::ApplyLayeredStyle() {
    if (!m_hWndPaint) return;
    // Reads the current extended style so the other bits are kept.
    LONG_PTR ex = GetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE, ex | WS_EX_LAYERED);
}

void CPaintManagerUI::SetLayered(bool bLayered) {
    if (m_bLayered == bLayered) return;
    m_bLayered = bLayered;
    if (bLayered) ApplyLayeredStyle();
    Invalidate();
}

void CPaintManagerUI::SetLayeredOpacity(BYTE nOpacity) {
    m_nOpacity = nOpacity;
    if (!m_hWndPaint) return;
    // On a layered window the opacity goes into the blend of the next PaintLayered; otherwise
    // constant-alpha layering is used.
    if (m_bLayered) {
        Invalidate();
        return;
    }
    // A plain window fades with the system's constant alpha.
    LONG_PTR ex = GetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE);
    if (!(ex & WS_EX_LAYERED)) SetWindowLongPtrW(m_hWndPaint, GWL_EXSTYLE, ex | WS_EX_LAYERED);
    SetLayeredWindowAttributes(m_hWndPaint, 0, nOpacity, LWA_ALPHA);
    m_bConstantAlpha = true;
}

void CPaintManagerUI::RequestLayeredPaint() {
    // Coalesces requests: while a message is pending, or when the owner paints the bitmap itself,
    // nothing more is posted.
    if (!m_hWndPaint || m_bLayeredPending || m_bOwnerPaintsLayered) return;
    m_bLayeredPending = true;
    PostMessageW(m_hWndPaint, LayeredPaintMessage(), 0, 0);
}

void CPaintManagerUI::Invalidate() {
    if (!m_hWndPaint) return;
    if (m_bLayered) {
        m_bLayeredAll = true;
        RequestLayeredPaint();
    } else {
        // Invalidates the whole client area without erasing the background.
        InvalidateRect(m_hWndPaint, nullptr, FALSE);
    }
}

void CPaintManagerUI::Invalidate(const RECT& rcItem) {
    if (!m_hWndPaint) return;
    if (m_bLayered) {
        // The rectangle is kept in client coordinates for the next partial paint.
        AddLayeredDirty(rcItem);
        RequestLayeredPaint();
    } else {
        InvalidateRect(m_hWndPaint, &rcItem, FALSE);
    }
}

// Past a handful of rectangles their bounds are painted instead.
void CPaintManagerUI::AddLayeredDirty(const RECT& rc) {
    constexpr size_t kMaxDirty = 8;
    // Without partial painting, any rectangle simply forces a full repaint.
    if (!m_bLayeredPartial) {
        m_bLayeredAll = true;
        return;
    }
    // Empty or inverted rectangles are dropped.
    if (rc.right <= rc.left || rc.bottom <= rc.top) return;
    m_layeredDirty.push_back(rc);
    // Example: the ninth rectangle pushes the count past eight, so all nine merge into their union
    // and collecting goes on from that one rectangle.
    if (m_layeredDirty.size() <= kMaxDirty) return;
    RECT bounds = m_layeredDirty.front();
    for (const RECT& r : m_layeredDirty) UnionRect(&bounds, &bounds, &r);
    m_layeredDirty.assign(1, bounds);
}

bool CPaintManagerUI::EnsureOffscreen(int cx, int cy) {
    if (cx <= 0 || cy <= 0) return false;
    // A buffer of the same size is kept along with its pixels, which partial layered paints rely
    // on. The method returns false for an empty size or a failed DIB.
    if (m_hbmpOffscreen && m_szOffscreen.cx == cx && m_szOffscreen.cy == cy) return true;
    FreeOffscreen();
    m_hbmpOffscreen = CreateDib32(cx, cy, &m_pOffscreenBits);
    if (!m_hbmpOffscreen) return false;
    m_hDcOffscreen = CreateCompatibleDC(m_hDcPaint);
    // The old bitmap is kept so that FreeOffscreen can select it back before deleting the DC.
    m_hOldOffscreen = SelectObject(m_hDcOffscreen, m_hbmpOffscreen);
    m_szOffscreen = {cx, cy};
    return true;
}

void CPaintManagerUI::FreeOffscreen() {
    if (m_hDcOffscreen) {
        SelectObject(m_hDcOffscreen, m_hOldOffscreen);
        DeleteDC(m_hDcOffscreen);
    }
    if (m_hbmpOffscreen) DeleteObject(m_hbmpOffscreen);
    m_hDcOffscreen = nullptr;
    m_hbmpOffscreen = nullptr;
    // The bits pointer belongs to the DIB and is cleared along with it.
    m_pOffscreenBits = nullptr;
    m_szOffscreen = {0, 0};
}

void CPaintManagerUI::LayoutRoot() {
    // The flag is cleared first, even when the layout below is skipped.
    m_bUpdateNeeded = false;
    if (!m_pRoot || !m_hWndPaint) return;
    RECT rc = {};
    GetClientRect(m_hWndPaint, &rc);
    // A minimized window or an empty client area keeps the old positions.
    if (IsIconic(m_hWndPaint) || rc.right <= rc.left || rc.bottom <= rc.top) return;
    m_pRoot->SetPos(rc, false);
    // WINDOWINIT is sent once per attached root, after its first real layout.
    if (m_bFirstLayout) {
        m_bFirstLayout = false;
        SendNotify(m_pRoot, DUI_MSGTYPE_WINDOWINIT);
    }
}

void CPaintManagerUI::UpdateLayout() {
    if (m_bUpdateNeeded || (m_pRoot && m_pRoot->IsUpdateNeeded())) LayoutRoot();
}

void CPaintManagerUI::PaintTree(HDC hDC, const RECT& rcPaint) {
    if (!m_pRoot) return;
    // The saved DC state confines this clip to the one call, so rectangles painted one after
    // another do not narrow each other.
    int saved = SaveDC(hDC);
    IntersectClipRect(hDC, rcPaint.left, rcPaint.top, rcPaint.right, rcPaint.bottom);
    m_pRoot->DoPaint(hDC, rcPaint);
    RestoreDC(hDC, saved);
}

void CPaintManagerUI::OnPaint() {
    UpdateLayout();
    if (m_bLayered) {
        RECT update = {};
        // On a layered window, WM_PAINT becomes a collected rectangle. The region is validated so
        // the system stops resending WM_PAINT.
        if (GetUpdateRect(m_hWndPaint, &update, FALSE)) AddLayeredDirty(update);
        ValidateRect(m_hWndPaint, nullptr);
        PaintLayered();
        return;
    }
    ++m_nPaintSerial;
    PAINTSTRUCT ps = {};
    HDC dc = BeginPaint(m_hWndPaint, &ps);
    SIZE size = GetClientSize();
    RECT rc = ps.rcPaint;
    // EndPaint still runs when there is no buffer or the rectangle is empty.
    if (EnsureOffscreen(size.cx, size.cy) && rc.right > rc.left && rc.bottom > rc.top) {
        CRenderEngine::DrawColor(m_hDcOffscreen, rc, 0xFFFFFFFF);
        PaintTree(m_hDcOffscreen, rc);
        // Makes batched GDI drawing reach the buffer before it is copied.
        GdiFlush();
        BitBlt(dc, rc.left, rc.top, rc.right - rc.left, rc.bottom - rc.top, m_hDcOffscreen, rc.left, rc.top, SRCCOPY);
    }
    EndPaint(m_hWndPaint, &ps);
}

void CPaintManagerUI::PaintLayered() {
    if (!m_hWndPaint || !IsWindow(m_hWndPaint)) {
        // Clearing the flag lets later invalidations post again.
        m_bLayeredPending = false;
        return;
    }
    UpdateLayout();  // what the layout invalidates is painted now, not once more
    // The flag is cleared after the layout, so invalidations raised by the layout post no further
    // message and are painted in this pass.
    m_bLayeredPending = false;
    if (m_bOwnerPaintsLayered) return;  // the owner's bitmap stays on screen
    RECT window = {};
    GetWindowRect(m_hWndPaint, &window);
    SIZE size = GetClientSize();
    // The last frame can be reused only if the buffer exists at exactly the client size.
    const bool kept = m_hbmpOffscreen && m_szOffscreen.cx == size.cx && m_szOffscreen.cy == size.cy;
    if (!EnsureOffscreen(size.cx, size.cy)) return;
    // Paints in full when partial painting is off, when a full invalidation is pending, or when
    // the buffer is new.
    const bool all = !m_bLayeredPartial || m_bLayeredAll || !kept;
    m_bLayeredAll = false;
    ++m_nPaintSerial;
    RECT dirty = {0, 0, size.cx, size.cy};
    if (all) {
        m_layeredDirty.clear();
        // Sets every byte to zero, so the tree is painted over fully transparent pixels.
        memset(m_pOffscreenBits, 0, static_cast<size_t>(size.cx) * size.cy * 4);
        PaintTree(m_hDcOffscreen, dirty);
    } else if (!PaintLayeredDirty(size, &dirty)) {
        return;  // nothing changed
    }
    GdiFlush();
    POINT dst = {window.left, window.top};
    POINT src = {0, 0};
    // Source-over with per-pixel alpha; m_nOpacity scales the whole window.
    BLENDFUNCTION bf = {AC_SRC_OVER, 0, m_nOpacity, AC_SRC_ALPHA};
    UPDATELAYEREDWINDOWINFO info = {sizeof(info)};
    info.pptDst = &dst;
    info.psize = &size;
    info.hdcSrc = m_hDcOffscreen;
    info.pptSrc = &src;
    info.pblend = &bf;
    info.dwFlags = ULW_ALPHA;
    // A null dirty rectangle updates the whole window; otherwise only the union of the painted
    // rectangles is updated.
    info.prcDirty = all ? nullptr : &dirty;
    if (!UpdateLayeredWindowIndirect(m_hWndPaint, &info))
        LogBoth("CPaintManagerUI::PaintLayered", "UpdateLayeredWindow error %lu", GetLastError());
}

// Clears and paints each collected rectangle in the kept buffer; bounds gets
// what they cover together. false when none lies in the window.
bool CPaintManagerUI::PaintLayeredDirty(SIZE size, RECT* bounds) {
    std::vector<RECT> dirty;
    // Takes the whole list, so rectangles raised during painting go into a fresh one.
    dirty.swap(m_layeredDirty);
    const RECT client = {0, 0, size.cx, size.cy};
    SetRectEmpty(bounds);
    for (const RECT& rc : dirty) {
        RECT clip = {};
        // Skips rectangles outside the client area and trims the ones that cross its edge.
        if (!IntersectRect(&clip, &rc, &client)) continue;
        const size_t rowBytes = static_cast<size_t>(clip.right - clip.left) * 4;
        for (LONG y = clip.top; y < clip.bottom; ++y)
            memset(m_pOffscreenBits + (static_cast<size_t>(y) * size.cx + clip.left) * 4, 0, rowBytes);
        PaintTree(m_hDcOffscreen, clip);
        UnionRect(bounds, bounds, &clip);
    }
    return !IsRectEmpty(bounds);
}

bool CPaintManagerUI::AttachDialog(CControlUI* pControl) {
    if (!pControl) return false;
    SetFocus(nullptr, false);
    m_pEventHover = m_pEventClick = nullptr;
    // The old root is queued rather than deleted, at once only if no dispatch is under way.
    if (m_pRoot && m_pRoot != pControl) AddDelayedCleanup(m_pRoot);
    m_pRoot = pControl;
    m_bUpdateNeeded = true;
    // Makes WINDOWINIT fire again after the new root's first layout.
    m_bFirstLayout = true;
    return InitControls(pControl);
}

bool CPaintManagerUI::InitControls(CControlUI* pControl, CControlUI* pParent) {
    if (!pControl) return false;
    // Keeps the control's current parent when none is given.
    pControl->SetManager(this, pParent ? pParent : pControl->GetParent(), true);
    NeedUpdate();
    Invalidate();
    return true;
}

void CPaintManagerUI::ReapObjects(CControlUI* pControl) {
    if (!pControl) return;
    if (pControl == m_pEventClick) m_pEventClick = nullptr;
    if (pControl == m_pEventHover) m_pEventHover = nullptr;
    if (pControl == m_pFocus) m_pFocus = nullptr;
    if (pControl == m_pTooltipControl) HideToolTip();
    if (pControl == m_pRoot) m_pRoot = nullptr;
    KillTimer(pControl);
    // Removes the control from every group; groups left empty stay in the map.
    for (auto& group : m_optionGroups) {
        auto& members = group.second;
        members.erase(std::remove(members.begin(), members.end(), pControl), members.end());
    }
}

void CPaintManagerUI::AddDelayedCleanup(CControlUI* pControl) {
    if (!pControl) return;
    // Duplicates are ignored, so the queue never deletes a control twice.
    if (std::find(m_delayedCleanup.begin(), m_delayedCleanup.end(), pControl) != m_delayedCleanup.end()) return;
    m_delayedCleanup.push_back(pControl);
    // Outside any dispatch, the control is deleted at once.
    if (m_nDispatchDepth == 0) EndDispatch();
}

void CPaintManagerUI::EndDispatch() {
    // Repeats because deleting controls may queue more of them; each round swaps the queue out
    // first.
    while (!m_delayedCleanup.empty()) {
        std::vector<CControlUI*> pending;
        pending.swap(m_delayedCleanup);
        for (CControlUI* control : pending) delete control;
    }
}

CControlUI* CPaintManagerUI::FindControl(POINT pt) const {
    if (!m_pRoot) return nullptr;
    // Searches visible, hit-testable controls, topmost first, so the control on top at the point
    // wins.
    return m_pRoot->FindControl(FindByPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindControl(LPCTSTR pstrName) const { return FindSubControlByName(m_pRoot, pstrName); }

CControlUI* CPaintManagerUI::FindSubControlByPoint(CControlUI* pParent, POINT pt) const {
    if (!pParent) pParent = m_pRoot;
    if (!pParent) return nullptr;
    return pParent->FindControl(FindByPoint, &pt, UIFIND_VISIBLE | UIFIND_HITTEST | UIFIND_TOP_FIRST);
}

CControlUI* CPaintManagerUI::FindSubControlByName(CControlUI* pParent, LPCTSTR pstrName) const {
    if (!pParent) pParent = m_pRoot;
    if (!pParent || !pstrName || !*pstrName) return nullptr;
    // UIFIND_ALL includes hidden controls. The const_cast only fits the name into the callback's
    // LPVOID.
    return pParent->FindControl(FindByName, const_cast<LPTSTR>(pstrName), UIFIND_ALL);
}

CControlUI* CPaintManagerUI::FindSubControlByClass(CControlUI* pParent, LPCTSTR pstrClass, int iIndex) {
    if (!pParent) pParent = m_pRoot;
    if (!pParent || !pstrClass) return nullptr;
    struct Search {
        LPCTSTR cls;
        int index;
    } search = {pstrClass, iIndex};
    return pParent->FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            auto* s = static_cast<Search*>(data);
            if (_wcsicmp(control->GetClass(), s->cls) != 0) return nullptr;
            // Counts down over controls whose class matches case-insensitively: an iIndex of 2
            // returns the third match in search order.
            return s->index-- == 0 ? control : nullptr;
        },
        &search, UIFIND_ALL);
}

bool CPaintManagerUI::AddNotifier(INotifyUI* pNotifier) {
    // Null or duplicate notifiers are refused with false.
    if (!pNotifier || std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier) != m_notifiers.end()) return false;
    m_notifiers.push_back(pNotifier);
    return true;
}

bool CPaintManagerUI::RemoveNotifier(INotifyUI* pNotifier) {
    auto it = std::find(m_notifiers.begin(), m_notifiers.end(), pNotifier);
    if (it == m_notifiers.end()) return false;
    m_notifiers.erase(it);
    return true;
}

void CPaintManagerUI::SendNotify(CControlUI* pControl, LPCTSTR pstrMessage, WPARAM wParam, LPARAM lParam, bool bAsync) {
    TNotifyUI msg;
    msg.pSender = pControl;
    msg.sType = pstrMessage;
    msg.wParam = wParam;
    msg.lParam = lParam;
    SendNotify(msg, bAsync);
}

// The asynchronous flag is ignored, so delivery is synchronous.
void CPaintManagerUI::SendNotify(TNotifyUI& Msg, bool) {
    Msg.ptMouse = m_ptLastMousePos;
    Msg.dwTimestamp = GetTickCount();
    CDispatchScope scope(this);
    if (Msg.pSender && Msg.pSender->OnNotify) Msg.pSender->OnNotify(&Msg);
    // Stops if the sender's handler destroyed the manager.
    if (!scope.Alive()) return;
    ForwardNotify(Msg);
}

void CPaintManagerUI::ForwardNotify(TNotifyUI& Msg) {
    CDispatchScope scope(this);
    std::vector<INotifyUI*> notifiers = m_notifiers;  // a handler may add or remove notifiers
    for (INotifyUI* notifier : notifiers) {
        if (!scope.Alive()) return;
        // Skips a notifier that an earlier handler in this round removed.
        if (std::find(m_notifiers.begin(), m_notifiers.end(), notifier) == m_notifiers.end()) continue;
        notifier->Notify(Msg);
    }
}

bool CPaintManagerUI::AddPreMessageFilter(IMessageFilterUI* pFilter) {
    if (!pFilter ||
        std::find(m_preMessageFilters.begin(), m_preMessageFilters.end(), pFilter) != m_preMessageFilters.end())
        return false;
    m_preMessageFilters.push_back(pFilter);
    return true;
}

bool CPaintManagerUI::RemovePreMessageFilter(IMessageFilterUI* pFilter) {
    auto it = std::find(m_preMessageFilters.begin(), m_preMessageFilters.end(), pFilter);
    if (it == m_preMessageFilters.end()) return false;
    m_preMessageFilters.erase(it);
    return true;
}

bool CPaintManagerUI::AddMessageFilter(IMessageFilterUI* pFilter) {
    if (!pFilter || std::find(m_messageFilters.begin(), m_messageFilters.end(), pFilter) != m_messageFilters.end())
        return false;
    m_messageFilters.push_back(pFilter);
    return true;
}

bool CPaintManagerUI::RemoveMessageFilter(IMessageFilterUI* pFilter) {
    auto it = std::find(m_messageFilters.begin(), m_messageFilters.end(), pFilter);
    if (it == m_messageFilters.end()) return false;
    m_messageFilters.erase(it);
    return true;
}

bool CPaintManagerUI::PreMessageHandler(UINT uMsg, WPARAM wParam, LPARAM lParam, LRESULT& lRes) {
    std::vector<IMessageFilterUI*> filters = m_preMessageFilters;
    // Keeps its own reference to the flag, because a filter may destroy the manager.
    auto alive = m_alive;
    for (IMessageFilterUI* filter : filters) {
        // If the manager is destroyed, the message is reported as handled and lRes is left as it
        // was.
        if (!*alive) return true;
        bool handled = false;
        LRESULT r = filter->MessageHandler(uMsg, wParam, lParam, handled);
        // The first filter that sets handled wins, and its result goes to lRes.
        if (handled) {
            lRes = r;
            return true;
        }
    }
    return false;
}

}  // namespace DuiLib
