// The performance counter in 100 ns units, the time base of the capture clocks.
#pragma once

#include <cstdint>

// Cheap, for any thread: the fallback of the graphs' reference clock, the audio
// engine's capture positions and the writer's rough clock all count in it.
int64_t QpcNow100ns();
