// A sample allocator whose buffers are memory the capture source made itself (a
// bitmap it draws into, for one), so that the source renders each sample in place
// instead of copying a finished frame into it. A sample goes back to the allocator
// when its last reference is released; the buffer returned last is handed out first,
// and a buffer is made only when none is free, so a stream that keeps up makes and
// touches only the few buffers it needs of the count it was given.
#pragma once

#include "devices/dshow/capture_source.h"

#include <memory>

// Creates the allocator with one reference. It keeps `memory` alive as long as a
// buffer of it exists.
HRESULT CreateSourceAllocator(std::shared_ptr<SampleMemory> memory, IMemAllocator** out);
