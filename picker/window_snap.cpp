// Snapping to the window under the cursor, and the reply to the recorder.
#include "picker/window_snap.h"

#include <dwmapi.h>

namespace {

constexpr size_t kMostTopLevelWindows = 10000;  // a guard against a z-order that changes under the walk

class SystemQuery final : public WindowQuery {
public:
    std::vector<HWND> TopLevelWindows() override {
        std::vector<HWND> windows;
        for (HWND w = GetTopWindow(nullptr); w && windows.size() < kMostTopLevelWindows; w = GetWindow(w, GW_HWNDNEXT))
            windows.push_back(w);
        return windows;
    }
    bool IsVisible(HWND window) override { return IsWindowVisible(window) != FALSE; }
    bool IsEnabled(HWND window) override { return IsWindowEnabled(window) != FALSE; }
    LONG_PTR ExStyle(HWND window) override { return GetWindowLongPtrW(window, GWL_EXSTYLE); }
    BYTE LayeredAlpha(HWND window) override {
        BYTE alpha = 255;
        DWORD flags = 0;
        if (!GetLayeredWindowAttributes(window, nullptr, &alpha, &flags) || !(flags & LWA_ALPHA)) return 255;
        return alpha;
    }
    bool IsCloaked(HWND window) override {
        DWORD cloaked = 0;
        return SUCCEEDED(DwmGetWindowAttribute(window, DWMWA_CLOAKED, &cloaked, sizeof cloaked)) && cloaked != 0;
    }
    bool FrameBounds(HWND window, RECT* physical) override {
        RECT bounds = {};
        if (FAILED(DwmGetWindowAttribute(window, DWMWA_EXTENDED_FRAME_BOUNDS, &bounds, sizeof bounds)) ||
            IsRectEmpty(&bounds))
            return false;
        *physical = bounds;
        return true;
    }
    bool WindowRect(HWND window, RECT* logical) override { return GetWindowRect(window, logical) != FALSE; }
    HWND ChildAt(HWND parent, POINT screen) override {
        ScreenToClient(parent, &screen);
        return ChildWindowFromPointEx(parent, screen, CWP_SKIPINVISIBLE);
    }
    HWND Desktop() override { return GetDesktopWindow(); }
};

// A window the user sees through: the mouse passes it (WS_EX_TRANSPARENT on a
// layered window) or it draws nothing (constant alpha 0).
bool IsSeeThrough(WindowQuery& query, HWND window) {
    const LONG_PTR ex = query.ExStyle(window);
    if (!(ex & WS_EX_LAYERED)) return false;
    return (ex & WS_EX_TRANSPARENT) || query.LayeredAlpha(window) == 0;
}

// What the user sees of a top-level window: DWM's frame where it answers.
bool VisibleBounds(WindowQuery& query, const ScreenSpace& space, HWND window, RECT* logical) {
    RECT physical = {};
    if (query.FrameBounds(window, &physical)) {
        *logical = space.ToLogical(physical);
        return true;
    }
    return query.WindowRect(window, logical);
}

HWND TopLevelAt(WindowQuery& query, const ScreenSpace& space, POINT pt, HWND picker, RECT* bounds) {
    for (HWND w : query.TopLevelWindows()) {
        if (w == picker || !query.IsVisible(w) || !query.IsEnabled(w) || query.IsCloaked(w) || IsSeeThrough(query, w))
            continue;
        if (VisibleBounds(query, space, w, bounds) && PtInRect(bounds, pt)) return w;
    }
    return nullptr;
}

}  // namespace

WindowQuery& SystemWindowQuery() {
    static SystemQuery query;
    return query;
}

bool SnapWindowAt(POINT pt, HWND picker, RECT* rect, WindowQuery& query, const ScreenSpace& space) {
    RECT bounds = {};
    HWND found = TopLevelAt(query, space, pt, picker, &bounds);
    if (!found) {
        // The bare desktop: its own rectangle, when the point is on it.
        HWND desktop = query.Desktop();
        return desktop && query.WindowRect(desktop, rect) && PtInRect(rect, pt);
    }
    HWND deepest = found;
    for (;;) {
        HWND child = query.ChildAt(deepest, pt);
        if (!child || child == deepest || child == picker) break;
        deepest = child;
    }
    if (deepest == found) {
        *rect = bounds;
        return true;
    }
    return query.WindowRect(deepest, rect);
}

void SendAreaResult(const RECT* area) {
    COPYDATASTRUCT reply = {};
    reply.dwData = 0;
    reply.cbData = sizeof(RECT);  // a cancel too: its rectangle is a null pointer
    reply.lpData = const_cast<RECT*>(area);
    HWND recorder = FindWindowW(kRecorderWindowClass, nullptr);
    if (recorder) SendMessageW(recorder, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&reply));
}
