#include "engine/capture_clock.h"

#include <windows.h>
#include <strmif.h>
#include <uuids.h>

int64_t QpcClockNow() {
    static const LONGLONG frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f.QuadPart;
    }();
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    // Split to keep counter * 10^7 from overflowing on fast counters.
    return (now.QuadPart / frequency) * 10000000 + (now.QuadPart % frequency) * 10000000 / frequency;
}

int64_t CaptureClockNow() {
    IReferenceClock* clock = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                                reinterpret_cast<void**>(&clock))))
        return QpcClockNow();
    REFERENCE_TIME now = 0;
    const bool read = SUCCEEDED(clock->GetTime(&now));
    clock->Release();
    return read ? now : QpcClockNow();
}
