// The DPI of a window or of the system, from whichever call this system has.
#include "ui/core/dpi_scale.h"

namespace DuiLib {

namespace {

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForSystemFn = UINT(WINAPI*)();
using WindowContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)(HWND);
using ThreadContextFn = DPI_AWARENESS_CONTEXT(WINAPI*)();
using AwarenessFn = DPI_AWARENESS(WINAPI*)(DPI_AWARENESS_CONTEXT);

// user32's DPI calls of Windows 10 1607 on; null on older systems.
struct DpiCalls {
    DpiForWindowFn forWindow = nullptr;
    DpiForSystemFn forSystem = nullptr;
    WindowContextFn windowContext = nullptr;
    ThreadContextFn threadContext = nullptr;
    AwarenessFn awareness = nullptr;
    DpiCalls() {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (!user32) return;
        forWindow = Find<DpiForWindowFn>(user32, "GetDpiForWindow");
        forSystem = Find<DpiForSystemFn>(user32, "GetDpiForSystem");
        windowContext = Find<WindowContextFn>(user32, "GetWindowDpiAwarenessContext");
        threadContext = Find<ThreadContextFn>(user32, "GetThreadDpiAwarenessContext");
        awareness = Find<AwarenessFn>(user32, "GetAwarenessFromDpiAwarenessContext");
    }
    template <typename Fn>
    static Fn Find(HMODULE module, const char* name) {
        return reinterpret_cast<Fn>(reinterpret_cast<void*>(GetProcAddress(module, name)));
    }
    // A DPI-unaware window or thread is given 96 and drawn stretched by the system
    // (as GetDpiForWindow and GetDpiForSystem document); Wine answers the system's
    // DPI there, so the awareness is asked for itself.
    bool Unaware(DPI_AWARENESS_CONTEXT context) const {
        return context && awareness && awareness(context) == DPI_AWARENESS_UNAWARE;
    }
};

const DpiCalls& Calls() {
    static const DpiCalls calls;
    return calls;
}

int Usable(UINT dpi) { return dpi >= 24 && dpi <= 960 ? static_cast<int>(dpi) : 0; }

}  // namespace

int CDpiScale::OfSystem() {
    if (Calls().threadContext && Calls().Unaware(Calls().threadContext())) return kLayoutDpi;
    if (Calls().forSystem)
        if (int dpi = Usable(Calls().forSystem())) return dpi;
    HDC screen = GetDC(nullptr);
    int dpi = screen ? Usable(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY))) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi ? dpi : kLayoutDpi;
}

int CDpiScale::OfWindow(HWND hwnd) {
    if (hwnd && Calls().windowContext && Calls().Unaware(Calls().windowContext(hwnd))) return kLayoutDpi;
    if (hwnd && Calls().forWindow)
        if (int dpi = Usable(Calls().forWindow(hwnd))) return dpi;
    return OfSystem();
}

}  // namespace DuiLib
