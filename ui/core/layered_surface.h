// CLayeredSurface: a small top-level layered window that shows a premultiplied
// ARGB buffer of its own, lets every click through and is never activated. It is
// for the part of an overlay that changes many times a second: a layered window's
// update costs by the size of the whole window under Wine (tens of milliseconds
// for a screen-sized one, whatever part of it changed), so what changes often
// lives in a window of its own size over the overlay. UI thread only.
//
//   CLayeredSurface line;
//   line.Create();                             // hidden; it follows no window by itself
//   line.SetBounds(RECT{x, y, x + w, y + 1});  // screen pixels
//   ... write line.Bits() (w x 1 pixels, rows top-down, premultiplied) ...
//   line.Push();                               // to the screen, at its bounds
//   line.ShowAbove(overlay);                   // right above it, in its band
#pragma once

#include <windows.h>

#include "ui/core/window_wnd.h"
#include "ui/render/memory_bitmap.h"

namespace DuiLib {

class CLayeredSurface : public CWindowWnd {
public:
    CLayeredSurface() = default;

    // The window, hidden and without an owner (Wine moves an owner's owned windows
    // along with it, and then leaves the owner out of the top-most band when it is
    // made top-most); its user shows, stacks and hides it. false when it cannot be made.
    bool Create();
    // The screen rectangle it covers from the next Push on. The buffer is made
    // anew, cleared, when the size changes; false when it cannot be made.
    bool SetBounds(const RECT& screen);
    RECT GetBounds() const { return m_rcBounds; }
    SIZE GetSize() const { return SIZE{m_buffer.width(), m_buffer.height()}; }
    // GetSize().cx * GetSize().cy pixels, rows top-down; null before SetBounds.
    DWORD* GetBits() { return reinterpret_cast<DWORD*>(m_buffer.bits()); }
    const DWORD* GetBits() const { return reinterpret_cast<const DWORD*>(m_buffer.bits()); }
    // Hands the buffer to the system, the window at its bounds; false when refused.
    bool Push();
    // Shown without activation right above below (only other surfaces may come
    // between), top-most exactly when below is.
    void ShowAbove(HWND below);
    void Hide();

protected:
    LPCTSTR GetWindowClassName() const override;
    LRESULT HandleMessage(UINT uMsg, WPARAM wParam, LPARAM lParam) override;

private:
    RECT m_rcBounds = {0, 0, 0, 0};
    RECT m_rcPushed = {0, 0, 0, 0};  // where the window stands since the last Push
    MemoryBitmap m_buffer;
};

}  // namespace DuiLib
