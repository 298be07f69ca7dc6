/*
 * Reads the DirectShow system clock, created anew on each call, and falls back to the performance
 * counter when the clock cannot be made or read.
 */
#include "engine/capture_clock.h"
#include "common/qpc_clock.h"

#include <windows.h>
#include <strmif.h>
#include <uuids.h>

int64_t CaptureClockNow() {
    IReferenceClock* clock = nullptr;
    if (FAILED(CoCreateInstance(CLSID_SystemClock, nullptr, CLSCTX_INPROC_SERVER, IID_IReferenceClock,
                                reinterpret_cast<void**>(&clock))))
        return QpcNow100ns();
    REFERENCE_TIME now = 0;
    const bool read = SUCCEEDED(clock->GetTime(&now));
    clock->Release();
    return read ? now : QpcNow100ns();
}
