// The DPI of a window or of the system, from whichever call this system has.
#include "ui/core/dpi_scale.h"

namespace DuiLib {

namespace {

using DpiForWindowFn = UINT(WINAPI*)(HWND);
using DpiForSystemFn = UINT(WINAPI*)();

// user32's DPI calls of Windows 10 1607 on; null on older systems.
struct DpiCalls {
    DpiForWindowFn forWindow = nullptr;
    DpiForSystemFn forSystem = nullptr;
    DpiCalls() {
        HMODULE user32 = GetModuleHandleW(L"user32.dll");
        if (!user32) return;
        forWindow =
            reinterpret_cast<DpiForWindowFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForWindow")));
        forSystem =
            reinterpret_cast<DpiForSystemFn>(reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    }
};

const DpiCalls& Calls() {
    static const DpiCalls calls;
    return calls;
}

int Usable(UINT dpi) { return dpi >= 24 && dpi <= 960 ? static_cast<int>(dpi) : 0; }

}  // namespace

int CDpiScale::OfSystem() {
    if (Calls().forSystem)
        if (int dpi = Usable(Calls().forSystem())) return dpi;
    HDC screen = GetDC(nullptr);
    int dpi = screen ? Usable(static_cast<UINT>(GetDeviceCaps(screen, LOGPIXELSY))) : 0;
    if (screen) ReleaseDC(nullptr, screen);
    return dpi ? dpi : kLayoutDpi;
}

int CDpiScale::OfWindow(HWND hwnd) {
    if (hwnd && Calls().forWindow)
        if (int dpi = Usable(Calls().forWindow(hwnd))) return dpi;
    return OfSystem();
}

}  // namespace DuiLib
