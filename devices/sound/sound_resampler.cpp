/*
 * Wraps one libswresample context that converts interleaved stereo S16 from one rate to another.
 * Open rebuilds the context, and Convert pushes input through Run in chunks of at most
 * kChunkFrames, appending the output. Drain flushes what is buffered, HeldFrames reports the
 * buffered delay, and Compensate sets the stretch. Once the resampler is closed, Convert returns
 * false and the other calls do nothing or report 0.
 */
#include "devices/sound/sound_resampler.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
#include <libswresample/swresample.h>
}

#include <algorithm>

namespace {
const int kChunkFrames = 4800;  // silence is fed in chunks of this size
}

CSoundResampler::~CSoundResampler() { Close(); }

bool CSoundResampler::Open(int in_rate, int out_rate) {
    Close();
    AVChannelLayout stereo = AV_CHANNEL_LAYOUT_STEREO;
    if (swr_alloc_set_opts2(&swr_, &stereo, AV_SAMPLE_FMT_S16, out_rate, &stereo, AV_SAMPLE_FMT_S16, in_rate, 0,
                            nullptr) < 0)
        return false;
    // Resampling even at one rate, so that compensation never has to set it up
    // in the middle of the stream.
    av_opt_set_int(swr_, "flags", SWR_FLAG_RESAMPLE, 0);
    if (swr_init(swr_) < 0) {
        Close();
        return false;
    }
    in_rate_ = in_rate;
    out_rate_ = out_rate;
    return true;
}

void CSoundResampler::Close() {
    swr_free(&swr_);
    in_rate_ = out_rate_ = 0;
}

bool CSoundResampler::Run(const int16_t* in, int frames, std::vector<int16_t>& out) {
    // An upper bound on the output for this input plus whatever is already buffered.
    const int room = swr_get_out_samples(swr_, frames);
    if (room < 0) return false;
    const size_t had = out.size();
    // Each frame is two samples; out grows to the bound first and is cut back to what was made.
    out.resize(had + size_t(room) * 2);
    uint8_t* out_planes[] = {reinterpret_cast<uint8_t*>(out.data() + had)};
    const uint8_t* in_planes[] = {reinterpret_cast<const uint8_t*>(in)};
    // A null input makes swr_convert flush its buffered samples.
    int made = swr_convert(swr_, out_planes, room, in ? in_planes : nullptr, frames);
    out.resize(had + size_t(std::max(made, 0)) * 2);
    return made >= 0;
}

bool CSoundResampler::Convert(const int16_t* in, uint64_t frames, std::vector<int16_t>& out) {
    if (!swr_) return false;
    // One chunk of zeros serves every silence request: 10000 silent frames go in as 4800, 4800 and
    // 400.
    static const std::vector<int16_t> zeros(size_t(kChunkFrames) * 2);
    while (frames > 0) {
        const int n = int(std::min<uint64_t>(frames, kChunkFrames));
        if (!Run(in ? in : zeros.data(), n, out)) return false;
        if (in) in += size_t(n) * 2;
        frames -= uint64_t(n);
    }
    return true;
}

void CSoundResampler::Drain(std::vector<int16_t>& out) {
    if (swr_) Run(nullptr, 0, out);
}

// Using out_rate_ as the base makes the delay come out in output-rate frames.
int64_t CSoundResampler::HeldFrames() const { return swr_ ? swr_get_delay(swr_, out_rate_) : 0; }

void CSoundResampler::Compensate(int delta, int distance) {
    if (swr_) swr_set_compensation(swr_, delta, distance);
}
