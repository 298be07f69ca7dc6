// "Now" on the capture devices' time line. The devices stamp what they capture with
// the graph's reference clock; none of them offers a clock of its own, so the graph
// runs on the DirectShow system reference clock, and a moment the recording's state
// changed is compared with the pictures' capture times on that clock.
#pragma once

#include <cstdint>

// The system reference clock's time (CLSID_SystemClock, 100 ns units) when one can
// be made on this thread (COM initialised), else QpcNow100ns(): Wine's system clock
// follows the performance counter to the millisecond.
int64_t CaptureClockNow();
