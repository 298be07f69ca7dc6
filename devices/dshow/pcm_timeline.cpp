/*
 * Keeps a PCM stream's frame count and converts between frame counts and stream times at its rate.
 */
#include "devices/dshow/pcm_timeline.h"

void PcmTimeline::Restart(REFERENCE_TIME origin) {
    origin_ = origin;
    frames_ = 0;
}

REFERENCE_TIME PcmTimeline::TimeOfFrame(uint64_t frame) const {
    // Whole seconds and the remainder are scaled apart so the product stays small. At 48000 Hz,
    // frame 72000 is 10,000,000 plus 24000 * 10,000,000 / 48000 = 5,000,000.
    return origin_ + REFERENCE_TIME(frame / rate_ * 10000000 + frame % rate_ * 10000000 / rate_);
}

uint64_t PcmTimeline::FramesIn(REFERENCE_TIME span) const {
    if (span <= 0) return 0;
    uint64_t s = uint64_t(span);
    return s / 10000000 * rate_ + s % 10000000 * rate_ / 10000000;
}

uint64_t PcmTimeline::FramesUntil(REFERENCE_TIME time) const {
    uint64_t target = FramesIn(time - origin_);
    return target > frames_ ? target - frames_ : 0;
}
