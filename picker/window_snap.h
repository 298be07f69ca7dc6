// The window under the cursor, for snapping the selection to it, and the reply
// that hands the chosen area to the recorder.
#pragma once

#include <windows.h>

#include <vector>

#include "common/screen_space.h"

// What the window search asks Windows about windows: the seam through which a
// test feeds the answers of a Windows 10/11 desktop (DWM's frame bounds without
// the invisible resize borders, cloaked windows, click-through overlays).
class WindowQuery {
public:
    virtual ~WindowQuery() = default;
    // Every top-level window, from the top of the z-order down.
    virtual std::vector<HWND> TopLevelWindows() = 0;
    virtual bool IsVisible(HWND window) = 0;
    virtual bool IsEnabled(HWND window) = 0;
    virtual LONG_PTR ExStyle(HWND window) = 0;
    // A layered window's constant alpha (GetLayeredWindowAttributes with
    // LWA_ALPHA); 255 when it sets none.
    virtual BYTE LayeredAlpha(HWND window) = 0;
    // DWMWA_CLOAKED: DWM does not show the window (a suspended app, another
    // virtual desktop) though it is visible.
    virtual bool IsCloaked(HWND window) = 0;
    // DWMWA_EXTENDED_FRAME_BOUNDS: the window as DWM draws it, without the
    // invisible resize borders, in physical pixels (DWM does not scale them for
    // the caller's DPI awareness); false where DWM does not answer.
    virtual bool FrameBounds(HWND window, RECT* physical) = 0;
    // GetWindowRect: the caller's logical coordinates, borders included.
    virtual bool WindowRect(HWND window, RECT* logical) = 0;
    // The visible child of parent under a screen point (ChildWindowFromPointEx
    // with CWP_SKIPINVISIBLE on the point in parent's client coordinates); parent
    // itself when no child is there, null when the point is outside it.
    virtual HWND ChildAt(HWND parent, POINT screen) = 0;
    virtual HWND Desktop() = 0;
};

// The system's answers.
WindowQuery& SystemWindowQuery();

// The rectangle (logical coordinates, as pt) of what the user sees under pt:
// the top-most visible, enabled window there that DWM shows and that is not a
// click-through overlay (a layered window with WS_EX_TRANSPARENT or constant
// alpha 0), the picker (disabled for the search) passed over, hit and snapped
// by its DWM frame bounds where DWM answers; then the deepest visible child
// under pt. The desktop's own rectangle over the bare desktop. false when
// nothing but the picker is there.
bool SnapWindowAt(POINT pt, HWND picker, RECT* rect, WindowQuery& query = SystemWindowQuery(),
                  const ScreenSpace& space = CurrentScreenSpace());

// The recorder's main window class, to which the reply goes.
constexpr wchar_t kRecorderWindowClass[] = L"roverudedudovo";

// WM_COPYDATA to the recorder: dwData 0, cbData 16 and the rectangle (physical
// pixels), which is a null pointer on a cancel (area null). Nothing when the
// recorder is not running.
void SendAreaResult(const RECT* area);
