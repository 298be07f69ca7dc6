/*
 * Holds one source's packed 16-bit samples in a locked FIFO: Write and AppendSilence add to the
 * back, Align pads or trims the front, and ReadFrame cuts exact-sized frames off the front. Every
 * member takes lock_, and a write that fails partway is undone by copying out the samples already
 * there, resetting and writing them back, so the queue never keeps part of a frame or gap. Alloc
 * must come first; without a fifo, writes fail and reads return nothing.
 */
#include "engine/writer_sound_queue.h"

#include <cstdint>
#include <vector>

#include "common/logger.h"

// Any earlier fifo and its samples are dropped. The new one starts with room for one sample and
// grows as writes need it; on failure channels_ is 0.
bool CSoundQueue::Alloc(int channels) {
    std::lock_guard<std::mutex> guard(lock_);
    if (fifo_) av_audio_fifo_free(fifo_);
    fifo_ = av_audio_fifo_alloc(AV_SAMPLE_FMT_S16, channels, 1);
    channels_ = fifo_ ? channels : 0;
    return fifo_ != nullptr;
}

int CSoundQueue::Free() {
    std::lock_guard<std::mutex> guard(lock_);
    // The count is taken before the fifo is freed, so callers can tell how many samples were lost.
    int left = fifo_ ? av_audio_fifo_size(fifo_) : 0;
    if (fifo_) av_audio_fifo_free(fifo_);
    fifo_ = nullptr;
    channels_ = 0;
    return left;
}

int CSoundQueue::Channels() {
    std::lock_guard<std::mutex> guard(lock_);
    return channels_;
}

int CSoundQueue::Size() {
    std::lock_guard<std::mutex> guard(lock_);
    return fifo_ ? av_audio_fifo_size(fifo_) : 0;
}

int CSoundQueue::Write(const AVFrame* frame, int skip) {
    std::lock_guard<std::mutex> guard(lock_);
    // A frame with a different channel count or format is refused whole, because the byte offset
    // below assumes packed S16 at channels_.
    if (!fifo_ || !frame || frame->format != AV_SAMPLE_FMT_S16 || frame->ch_layout.nb_channels != channels_ ||
        skip < 0 || skip > frame->nb_samples)
        return -1;
    const int before = av_audio_fifo_size(fifo_);
    // Example: skip 10 with 2 channels starts 10 × 2 × 2 = 40 bytes into the single packed plane.
    void* data[1] = {frame->extended_data[0] + static_cast<size_t>(skip) * channels_ * sizeof(int16_t)};
    const int count = frame->nb_samples - skip;
    // skip equal to nb_samples gives count 0: nothing is written and the call still succeeds with
    // `before`.
    int written = count > 0 ? av_audio_fifo_write(fifo_, data, count) : 0;
    if (written < count) {
        // keep the queue as it was: a partial frame would shift every later sample
        if (written > 0) {
            // Only the `before` samples at the front are copied back, which drops the partial
            // frame at the tail.
            std::vector<int16_t> keep(static_cast<size_t>(before) * channels_);
            void* dst[1] = {keep.data()};
            av_audio_fifo_peek(fifo_, dst, before);
            av_audio_fifo_reset(fifo_);
            av_audio_fifo_write(fifo_, dst, before);
        }
        return -1;
    }
    return before;
}

namespace {

// Silence goes into a queue a piece at a time from one small block, so that a long
// gap costs no allocation of its own length.
constexpr int kSilencePieceSamples = 4096;

// One zero block of kSilencePieceSamples is reused. The const_cast only matches the FIFO's void**
// parameter, since writing only reads from it.
bool WriteSilence(AVAudioFifo* fifo, int channels, int64_t n) {
    const std::vector<int16_t> zeros(static_cast<size_t>(kSilencePieceSamples) * channels, 0);
    void* data[1] = {const_cast<int16_t*>(zeros.data())};
    while (n > 0) {
        // Example: n = 10000 goes in as 4096, 4096 and 1808.
        const int piece = n < kSilencePieceSamples ? static_cast<int>(n) : kSilencePieceSamples;
        if (av_audio_fifo_write(fifo, data, piece) < piece) return false;
        n -= piece;
    }
    return true;
}

// A queue sizes its buffer in an int of bytes: n more samples must fit.
bool Fits(AVAudioFifo* fifo, int channels, int64_t n) {
    // Example: 2 channels gives most = INT32_MAX / 4 = 536870911 samples; n must fit in what is
    // left of that.
    const int64_t most = INT32_MAX / (int64_t(channels) * int64_t(sizeof(int16_t)));
    return n <= most - av_audio_fifo_size(fifo);
}

}  // namespace

bool CSoundQueue::AppendSilence(int64_t n) {
    std::lock_guard<std::mutex> guard(lock_);
    // Fits is checked first, so a gap too long for a queue is refused before anything is written.
    if (!fifo_ || n <= 0 || !Fits(fifo_, channels_, n)) return false;
    const int before = av_audio_fifo_size(fifo_);
    if (WriteSilence(fifo_, channels_, n)) return true;
    // Nothing of it stays: the queue as it was.
    std::vector<int16_t> queued(static_cast<size_t>(before) * channels_);
    void* q[1] = {queued.data()};
    av_audio_fifo_peek(fifo_, q, before);
    av_audio_fifo_reset(fifo_);
    av_audio_fifo_write(fifo_, q, before);
    return false;
}

int64_t CSoundQueue::Align(int64_t n) {
    std::lock_guard<std::mutex> guard(lock_);
    // A result of 0 means the request was fully carried out; with no fifo, all of n is handed
    // back.
    if (!fifo_ || n == 0) return n;
    if (n < 0) {
        const int size = av_audio_fifo_size(fifo_);
        // Example: n = -500 with 300 queued drops 300 and returns -200.
        const int drop = -n < size ? static_cast<int>(-n) : size;
        av_audio_fifo_drain(fifo_, drop);
        return n + drop;
    }
    if (!Fits(fifo_, channels_, n)) {
        LogBoth("CSoundQueue::Align", "[samples]%lld of silence do not fit in a queue: the sound starts where it came",
                static_cast<long long>(n));
        return 0;
    }
    // Silence in front: take out what is queued, put the silence in, then the rest.
    const int size = av_audio_fifo_size(fifo_);
    std::vector<int16_t> queued(static_cast<size_t>(size) * channels_);
    void* q[1] = {queued.data()};
    // The queue is emptied here, so the silence written next lands at the front.
    if (size > 0) av_audio_fifo_read(fifo_, q, size);
    if (!WriteSilence(fifo_, channels_, n)) {
        // On failure the queued samples go back alone and all of n is returned.
        av_audio_fifo_reset(fifo_);
        av_audio_fifo_write(fifo_, q, size);
        return n;
    }
    if (size > 0) av_audio_fifo_write(fifo_, q, size);
    return 0;
}

AVFrame* CSoundQueue::ReadFrame(int samples, int sampleRate) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!fifo_ || samples <= 0 || av_audio_fifo_size(fifo_) < samples) return nullptr;
    AVFrame* frame = av_frame_alloc();
    if (!frame) return nullptr;
    frame->format = AV_SAMPLE_FMT_S16;
    frame->sample_rate = sampleRate;
    frame->nb_samples = samples;
    av_channel_layout_default(&frame->ch_layout, channels_);
    if (av_frame_get_buffer(frame, 0) < 0 ||
        av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame->extended_data), samples) < samples)
        av_frame_free(&frame);
    return frame;
}

int CSoundQueue::Peek(int16_t* dst, int samples) {
    std::lock_guard<std::mutex> guard(lock_);
    if (!fifo_) return 0;
    void* data[1] = {dst};
    int got = av_audio_fifo_peek(fifo_, data, samples);
    // A negative error from peek is reported as 0 samples copied.
    return got < 0 ? 0 : got;
}

void CSoundQueue::Clear() {
    std::lock_guard<std::mutex> guard(lock_);
    if (fifo_) av_audio_fifo_reset(fifo_);
}

int64_t HeaTimInAFi(int queued, int64_t pts, int queuedBefore, int64_t lastTime, int frameSize, int sampleRate,
                    AVRational timeBase) {
    if (queued < frameSize || sampleRate <= 0) return kNoHeadTime;
    // Example: pts 90000, queuedBefore 480 at 48000 Hz, time base 1/90000: 480 samples span 900
    // units, so head = 89100.
    int64_t head = pts - av_rescale_q(queuedBefore, AVRational{1, sampleRate}, timeBase);
    if (head < lastTime) {
        LogFile("CSaveVideoFileThread::HeaTimInAFi", "[fifo_head_time]%lld [last_time]%lld",
                static_cast<long long>(head), static_cast<long long>(lastTime));
        head = lastTime + kHeadTimeStep;
    }
    return head;
}

int64_t SamplesForTime(int64_t t, int sampleRate, AVRational timeBase) {
    if (timeBase.den <= 0) return 0;
    const int64_t magnitude =
        av_rescale_rnd(t < 0 ? -t : t, static_cast<int64_t>(sampleRate) * timeBase.num, timeBase.den, AV_ROUND_ZERO);
    return t < 0 ? -magnitude : magnitude;
}
