// Reads the performance counter in 100 ns units.
#include "common/qpc_clock.h"

#include <windows.h>

int64_t QpcNow100ns() {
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
