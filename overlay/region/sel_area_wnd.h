// CSelAreaWnd: the region frame, a layered window over the screen bounds that
// shows the region to record with its drag button and size label
// ("selarea_wnd.xml"). It takes no mouse input of its own: the main window
// hears every mouse event through its hook, works out the handle under the
// mouse and hands both to OnSelMouse. Every change of the region is written to
// g_rcSnapwick at once. The dashed border runs in four one-pixel windows over
// the frame's sides (DuiLib::CLayeredSurface), which follow the frame's place,
// visibility (a minimised frame shows none) and z-order: a step of the marching dashes updates those alone, not
// the screen-sized frame.
//
// Coordinates: the screen bounds, the region, the mouse points and the frame's
// own geometry (its "client coordinates": screen pixels less the bounds'
// top-left) are physical pixels, as the mouse hook reports them and as the
// region is recorded; the window is placed and painted in the thread's logical
// coordinates (the same where the thread is per-monitor DPI aware, see
// common/screen_space.h), converted at those calls only. UI thread only.
//
//   CSelAreaWnd* frame = new CSelAreaWnd;
//   frame->CreateOver(mainHwnd, monitorUnion);   // also reads g_rcSnapwick
//   ::ShowWindow(*frame, SW_HIDE);
//   ... frame->SetSelRect(g_rcSnapwick...); frame->OnSelMouse(handle, msg, x, y, aspect);
#pragma once

#include <array>

#include "overlay/layouts/selarea_wnd_names.h"
#include "overlay/region/drag_btn_ui.h"
#include "overlay/region/sel_area_ui.h"
#include "overlay/region/sel_geometry.h"
#include "overlay/region/sel_outline.h"
#include "ui/duilib.h"

class CSelAreaWnd : public DuiLib::WindowImplBase {
public:
    CSelAreaWnd() = default;

    // Sets the screen bounds and creates the window over them, owned by owner:
    // caption "选择区域", WS_POPUP | WS_VISIBLE, WS_EX_TOOLWINDOW, never taking the
    // activation (WS_EX_NOACTIVATE). Null on failure.
    HWND CreateOver(HWND owner, const RECT& screenBounds);
    // The screen rectangle the window covers; call before creating it.
    void SetScreenBounds(int left, int top, int right, int bottom);

    // The region in screen coordinates, physical pixels (does not write g_rcSnapwick).
    void SetSelRect(int left, int top, int right, int bottom);
    // One mouse event of the desktop: handle (SelHandle) is the main window's
    // edge test for the event, message WM_MOUSEMOVE, WM_LBUTTONDOWN or
    // WM_LBUTTONUP, (x, y) physical screen pixels, aspect an AspectMode.
    void OnSelMouse(int handle, UINT message, int x, int y, int aspect);
    // A drag under way ends where it is (the region stays as it was last set); the
    // drag button and the size label go.
    void EndDrag();
    void HideDragButton();
    // The marching dashes, on while recording.
    void SetBorderAnimation(bool on);
    // Paints the dashes again, in their own windows: their next step while the
    // animation is on. A hidden or minimised frame's dashes are left as they are.
    void RepaintBorder();
    // Shown and not minimised: a minimised frame shows nothing, nor do its dashes.
    bool IsShown() const;
    // The window of the dashes along one side (top, right, bottom, left).
    const DuiLib::CLayeredSurface& DashLine(DashSide side) const { return m_dashLines[side]; }

    static RECT CenterRectIn(const RECT& rect, int width, int height) { return ::CenterRectIn(rect, width, height); }
    RECT ToClientCoords(const RECT& rect) const;
    RECT ToScreenCoords(const RECT& rect) const;

    // The region in client coordinates.
    RECT GetSelRect() const;
    RECT GetScreenBounds() const { return m_rcScreenBounds; }
    // A physical screen rectangle in the window's paint coordinates (its logical
    // client pixels): where the selection control draws the region.
    RECT ToPaintCoords(const RECT& screen) const;

protected:
    LPCTSTR GetWindowClassName() const override { return L"selarea_wnd"; }
    bool KeepsPlaceOnDpiChange() const override { return true; }  // over the desktop
    DuiLib::CDuiString GetSkinFile() override { return selarea_wnd_names::kLayout; }
    DuiLib::CControlUI* CreateControl(LPCTSTR pstrClass) override;
    void InitWindow() override;
    LRESULT OnNcHitTest(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    LRESULT HandleCustomMessage(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;
    LRESULT OnDestroy(UINT uMsg, WPARAM wParam, LPARAM lParam, bool& bHandled) override;

private:
    void SelectClientRect(const RECT& rc);
    void PlaceDashes();
    void PaintDashes();
    void FollowFrame(const WINDOWPOS& pos);
    void StackDashes();
    void UpdateDragButton(int handle, UINT message, POINT point, bool leftButtonDown);
    void UpdateSizeLabel(int handle, bool leftButtonDown);

    CDragBtnUI* m_pDragBtn = nullptr;
    CSelAreaUI* m_pSelArea = nullptr;
    DuiLib::CLabelUI* m_pSizeLabel = nullptr;
    SelDrag m_drag;                    // screen pixels
    RECT m_rcStartSel = {0, 0, 0, 0};  // g_rcSnapwick at start-up, client coordinates
    RECT m_rcSel = {0, 0, 0, 0};       // the region, client coordinates
    RECT m_rcScreenBounds = {0, 0, 0, 0};
    RECT m_rcClientBounds = {0, 0, 0, 0};
    RECT m_rcWindow = {0, 0, 0, 0};                      // the screen bounds in logical coordinates: the window's place
    std::array<DuiLib::CLayeredSurface, 4> m_dashLines;  // by DashSide
    bool m_bDashesPlaced = false;                        // from the frame's first paint on
    bool m_bDashesShown = false;                         // as StackDashes left them
};
