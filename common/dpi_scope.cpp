#include "common/dpi_scope.h"

namespace {

// DPI_AWARENESS_CONTEXT values (windef.h of Windows 10): V2 from the Creators
// Update on, V1 from the Anniversary Update; both give physical coordinates.
const HANDLE kPerMonitorAwareV2 = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-4));
const HANDLE kPerMonitorAware = reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-3));

using SetThreadDpiContextFn = HANDLE(WINAPI*)(HANDLE);

// SetThreadDpiAwarenessContext, null where Windows lacks it.
SetThreadDpiContextFn SetThreadDpiContext() {
    static const SetThreadDpiContextFn call = reinterpret_cast<SetThreadDpiContextFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
    return call;
}

}  // namespace

// Windows older than V2 (and Wine 8) refuse it with ERROR_INVALID_PARAMETER: V1 then.
PhysicalPixelsScope::PhysicalPixelsScope() {
    const SetThreadDpiContextFn set = SetThreadDpiContext();
    if (!set) return;
    previous_ = set(kPerMonitorAwareV2);
    if (!previous_) previous_ = set(kPerMonitorAware);
    active_ = previous_ != nullptr;
}

PhysicalPixelsScope::~PhysicalPixelsScope() {
    if (previous_) SetThreadDpiContext()(previous_);
}
