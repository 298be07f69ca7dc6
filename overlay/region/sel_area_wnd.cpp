#include "overlay/region/sel_area_wnd.h"

#include <cstring>

#include "common/record_globals.h"
#include "common/screen_space.h"
#include "overlay/layouts/selarea_wnd_names.h"

namespace {

// One phase for every frame of the process, so all of them march together.
int g_selDashPhase = 0;

// Posted to the frame itself when it is made: the dashes are placed once the
// frame has been painted. Wine makes a layered window a new X window at its first
// update, above every older one, and without a window manager it restacks a
// window only when it comes to the top: dashes shown before the frame's first
// paint would stay under it.
constexpr UINT kPlaceDashesMsg = WM_APP + 1;

bool IsLeftButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

// A float control keeps the place and size it is given through later layouts.
void PlaceFloatControl(DuiLib::CControlUI* control, const RECT& rc) {
    DuiLib::CControlUI* parent = control->GetParent();
    RECT origin = parent ? parent->GetPos() : RECT{0, 0, 0, 0};
    control->SetFixedXY(SIZE{rc.left - origin.left, rc.top - origin.top});
    control->SetFixedWidth(rc.right - rc.left);
    control->SetFixedHeight(rc.bottom - rc.top);
    control->SetPos(rc, true);
}

}  // namespace

HWND CSelAreaWnd::CreateOver(HWND owner, const RECT& screenBounds) {
    const RECT& b = screenBounds;
    SetScreenBounds(b.left, b.top, b.right, b.bottom);
    const RECT& w = m_rcWindow;
    return Create(owner, L"选择区域", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, w.left, w.top,
                  w.right - w.left, w.bottom - w.top);
}

void CSelAreaWnd::SetScreenBounds(int left, int top, int right, int bottom) {
    m_rcScreenBounds = RECT{left, top, right, bottom};
    m_rcClientBounds = RECT{0, 0, right - left, bottom - top};
    m_rcWindow = ToLogicalRect(m_rcScreenBounds);
}

DuiLib::CControlUI* CSelAreaWnd::CreateControl(LPCTSTR pstrClass) {
    if (wcscmp(pstrClass, L"SelArea") == 0) return new CSelAreaUI;
    if (wcscmp(pstrClass, L"DragBtn") == 0) return new CDragBtnUI;
    return nullptr;
}

void CSelAreaWnd::InitWindow() {
    m_pSelArea = DuiLib::FindNamed<CSelAreaUI>(m_PaintManager, selarea_wnd_names::kDesktopselarea);
    m_pDragBtn = DuiLib::FindNamed<CDragBtnUI>(m_PaintManager, selarea_wnd_names::kBtnDrag);
    m_pSizeLabel = DuiLib::FindNamed<DuiLib::CLabelUI>(m_PaintManager, selarea_wnd_names::kSelSize);
    // A paint of the whole screen-sized window costs tens of milliseconds under Wine.
    m_PaintManager.SetLayeredPartialPaint(true);
    for (DuiLib::CLayeredSurface& line : m_dashLines) line.Create();
    ::PostMessageW(m_hWnd, kPlaceDashesMsg, 0, 0);
    m_rcStartSel = ToClientCoords(g_rcSnapwick);
    if (m_pSelArea) SelectClientRect(m_rcStartSel);
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    SetWindowPos(m_hWnd, nullptr, m_rcWindow.left, m_rcWindow.top, rc.right - rc.left, rc.bottom - rc.top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CSelAreaWnd::OnNcHitTest(UINT, WPARAM, LPARAM, bool&) { return HTCLIENT; }

// Every other message goes on to the base; the dashes follow the frame's moves.
LRESULT CSelAreaWnd::HandleCustomMessage(UINT uMsg, WPARAM, LPARAM lParam, bool& bHandled) {
    bHandled = false;
    if (uMsg == WM_WINDOWPOSCHANGED) FollowFrame(*reinterpret_cast<const WINDOWPOS*>(lParam));
    if (uMsg != kPlaceDashesMsg) return 0;
    bHandled = true;
    m_bDashesPlaced = true;
    PlaceDashes();
    StackDashes();
    return 0;
}

LRESULT CSelAreaWnd::OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) {
    for (DuiLib::CLayeredSurface& line : m_dashLines) line.Hide();
    return WindowImplBase::OnDestroy(uMsg, wParam, lParam, bHandled);
}

// The dashes stand at the region's screen place; they follow the frame's showing,
// hiding, minimising and z-order.
void CSelAreaWnd::FollowFrame(const WINDOWPOS& pos) {
    if ((pos.flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) || !(pos.flags & SWP_NOZORDER) || IsShown() != m_bDashesShown)
        StackDashes();
}

bool CSelAreaWnd::IsShown() const { return m_hWnd && IsWindowVisible(m_hWnd) && !IsIconic(m_hWnd); }

// Shown right above the frame while it shows, hidden with it.
void CSelAreaWnd::StackDashes() {
    if (!m_bDashesPlaced) return;
    const bool shown = IsShown();
    m_bDashesShown = shown;
    for (DuiLib::CLayeredSurface& line : m_dashLines) {
        if (shown)
            line.ShowAbove(m_hWnd);
        else
            line.Hide();
    }
}

// The region in client coordinates; its outline and its dashes around it where the
// window paints it.
void CSelAreaWnd::SelectClientRect(const RECT& rc) {
    m_rcSel = rc;
    const RECT paint = OutlineAround(ToPaintCoords(ToScreenCoords(rc)));
    m_pSelArea->SetSelRect(paint.left, paint.top, paint.right, paint.bottom);
    PlaceDashes();
}

// The dash windows over the region's sides, painted at the current phase; all
// in the window's paint coordinates, the dash windows placed beside it.
void CSelAreaWnd::PlaceDashes() {
    if (!m_pSelArea || !m_bDashesPlaced) return;
    const SIZE paint = {m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    const std::array<RECT, 4> lines = DashLines(m_pSelArea->GetSelRect(), paint.cx, paint.cy);
    for (size_t side = 0; side < lines.size(); ++side) {
        RECT line = lines[side];
        OffsetRect(&line, m_rcWindow.left, m_rcWindow.top);
        m_dashLines[side].SetBounds(line);
    }
    PaintDashes();
}

void CSelAreaWnd::PaintDashes() {
    const SIZE paint = {m_rcWindow.right - m_rcWindow.left, m_rcWindow.bottom - m_rcWindow.top};
    const std::vector<LineSeg> dashes = DashSegments(m_pSelArea->GetSelRect(), g_selDashPhase, paint.cx, paint.cy);
    for (DuiLib::CLayeredSurface& line : m_dashLines) {
        DWORD* bits = line.GetBits();
        if (!bits) continue;
        const SIZE size = line.GetSize();
        memset(bits, 0, static_cast<size_t>(size.cx) * size.cy * 4);
        RECT bounds = line.GetBounds();
        OffsetRect(&bounds, -m_rcWindow.left, -m_rcWindow.top);
        DrawDashes(bounds, dashes, kBorderArgb, reinterpret_cast<uint32_t*>(bits));
        line.Push();
    }
}

void CSelAreaWnd::SetSelRect(int left, int top, int right, int bottom) {
    if (m_pSelArea) SelectClientRect(ToClientCoords(RECT{left, top, right, bottom}));
}

RECT CSelAreaWnd::GetSelRect() const { return m_pSelArea ? m_rcSel : RECT{0, 0, 0, 0}; }

void CSelAreaWnd::OnSelMouse(int handle, UINT message, int x, int y, int aspect) {
    if (!m_pSelArea || !m_pDragBtn) return;
    POINT point = {x, y};
    SelMouseStep step = TrackSelMouse(handle, message, point, m_drag, m_rcSel, m_rcClientBounds, aspect);
    m_drag = step.drag;
    if (step.changed) {
        SelectClientRect(step.selection);
        g_rcSnapwick = ToScreenCoords(step.selection);
    }
    bool down = IsLeftButtonDown();
    UpdateDragButton(handle, message, point, down);
    UpdateSizeLabel(handle, down);
}

void CSelAreaWnd::UpdateDragButton(int handle, UINT message, POINT point, bool leftButtonDown) {
    DragButtonPlacement place =
        PlaceDragButton(handle, message, point, g_rcSnapwick, leftButtonDown, m_PaintManager.GetDpiScale());
    if (place.action == DragButtonAction::kHide) {
        if (m_pDragBtn->IsVisible()) m_pDragBtn->SetVisible(false);
        return;
    }
    if (place.action != DragButtonAction::kShow) return;
    // An empty rectangle (a region too small for the button) stays empty. The
    // button keeps its size in the window's own pixels.
    RECT rc = IsRectEmpty(&place.rect) ? RECT{0, 0, 0, 0}
                                       : CenterRectIn(ToPaintCoords(g_rcSnapwick), kDragButtonSize, kDragButtonSize);
    PlaceFloatControl(m_pDragBtn, rc);
    m_pDragBtn->SetDestRect(rc.left, rc.top, rc.right, rc.bottom);
    m_pDragBtn->SetVisible(true);
}

void CSelAreaWnd::UpdateSizeLabel(int handle, bool leftButtonDown) {
    if (!m_pSizeLabel) return;
    if (!IsSizeLabelShown(handle, leftButtonDown)) {
        m_pSizeLabel->SetVisible(false);
        return;
    }
    const RECT& area = g_rcSnapwick;
    POINT origin = SizeLabelOrigin(ToPaintCoords(area), m_PaintManager.GetDpiScale());
    m_pSizeLabel->SetFixedXY(SIZE{origin.x, origin.y});
    m_pSizeLabel->SetText(DuiLib::CDuiString::FormatText(L"%d x %d", static_cast<int>(area.right - area.left),
                                                         static_cast<int>(area.bottom - area.top)));
    m_pSizeLabel->SetVisible(true);
}

void CSelAreaWnd::EndDrag() {
    m_drag = SelDrag{};
    HideDragButton();
    if (m_pSizeLabel) m_pSizeLabel->SetVisible(false);
}

void CSelAreaWnd::HideDragButton() {
    if (m_pDragBtn) m_pDragBtn->SetVisible(false);
}

void CSelAreaWnd::SetBorderAnimation(bool on) {
    if (m_pSelArea) m_pSelArea->SetAnimate(on);
}

// Each paint draws the phase, then moves it on while the animation is on.
void CSelAreaWnd::RepaintBorder() {
    if (!m_pSelArea || !m_bDashesPlaced || !IsShown()) return;
    PaintDashes();
    if (m_pSelArea->IsAnimating()) g_selDashPhase = NextDashPhase(g_selDashPhase);
}

RECT CSelAreaWnd::ToClientCoords(const RECT& rect) const {
    RECT rc = rect;
    OffsetRect(&rc, -m_rcScreenBounds.left, -m_rcScreenBounds.top);
    return rc;
}

RECT CSelAreaWnd::ToScreenCoords(const RECT& rect) const {
    RECT rc = rect;
    OffsetRect(&rc, m_rcScreenBounds.left, m_rcScreenBounds.top);
    return rc;
}

RECT CSelAreaWnd::ToPaintCoords(const RECT& screen) const {
    RECT rc = ToLogicalRect(screen);
    OffsetRect(&rc, -m_rcWindow.left, -m_rcWindow.top);
    return rc;
}
