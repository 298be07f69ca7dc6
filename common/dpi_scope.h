// Physical pixels for the calling thread, whatever its program declared: while a
// PhysicalPixelsScope lives, the thread runs per-monitor DPI aware where Windows
// has thread DPI contexts (SetThreadDpiAwarenessContext, Windows 10 1607 and
// later, looked up at run time), so GetMonitorInfo, GetSystemMetrics,
// EnumDisplayMonitors, GetCursorPos and a screen DC answer in physical pixels
// rather than in the scaled units Windows gives a DPI-unaware or system-aware
// thread. Elsewhere it changes nothing (Active() is false). Scopes nest; each
// puts back the context it found.
#pragma once

#include <windows.h>

class PhysicalPixelsScope {
public:
    PhysicalPixelsScope();
    ~PhysicalPixelsScope();
    PhysicalPixelsScope(const PhysicalPixelsScope&) = delete;
    PhysicalPixelsScope& operator=(const PhysicalPixelsScope&) = delete;

    // The thread is per-monitor aware now: what it reads is physical.
    bool Active() const { return active_; }

private:
    HANDLE previous_ = nullptr;  // the thread's DPI_AWARENESS_CONTEXT before
    bool active_ = false;
};
