// What a capture thread does with each packet it reads before the packet reaches the
// writer: the drop test, the first packet of a file, and the bookkeeping that takes
// a pause out of the timestamps. A packet is judged by the state in force when it
// was captured, not when it is read: a device queue may hand over pictures captured
// before the start or the pause (to be dropped) or before the resume (to be dropped),
// and after the pause began pictures captured before it (to be kept). Shared by the four capture threads through the
// writer's clock (CWriterClock); kept apart from the threads so the rules can run
// without a device.
#pragma once

#include <cstdint>

#include "engine/source_set.h"
#include "engine/writer_input.h"

class CPacketRules {
public:
    // type: the thread's source bit; used: what the recording reads.
    // name: the thread's name for log lines (m_cnTN).
    CPacketRules(int32_t type, SourceSet used, const char* name);

    // The source that sets a file's first-packet time and accounts for each pause:
    // the screen when it is recorded, else system sound, else the microphone.
    int32_t LeadingSource() const;

    // When the packet of pts was captured, on the devices' clock: pts itself, unless
    // it lies further than kOtherTimeLine from now (a device whose stamps follow
    // another clock), then now.
    int64_t CaptureTime(const CWriterInput& writer, int64_t pts) const;
    static constexpr int64_t kOtherTimeLine = 10 * 10000000LL;

    // true when the packet captured at `captured` must be dropped: the recording was
    // paused or stopped then, or is stopped now (also while a split swaps the file),
    // or the writer is not ready (no picture yet; in sound-only mode not
    // initialised). The camera's preview follows the state of now.
    bool Drops(const CWriterInput& writer, int32_t selMode, int64_t captured) const;
    // Bookkeeping for a dropped packet captured while paused: notes the source's first
    // paused pts and, once every recorded source has one, the pause start (the latest
    // of them). A recording without sound takes the screen's own as the start.
    void OnDropped(CWriterInput& writer, int64_t pts, int64_t captured) const;
    // false while the file's first-packet time is not set and this is not the leading
    // source (the packet is dropped); the leading source sets it from this packet.
    bool AlignFirstPacket(CWriterInput& writer, int64_t pts) const;
    // false while a pause that ended before `captured` is not yet accounted for and
    // this is not the leading source; the leading source adds the pause to the clock's
    // total.
    bool ResolvePause(CWriterInput& writer, int64_t pts, int64_t captured) const;

private:
    bool IsCamera() const;
    void LogQueues(CWriterInput& writer, const char* where) const;

    int32_t type_;
    SourceSet used_;
    const char* name_;
};
