// Stereo 16-bit PCM from the rate of the endpoint being captured to the rate
// of the device's stream, through FFmpeg's resampler, which can also stretch or
// squeeze the sound a little to keep it on the stream's clock.
#pragma once

#include <cstdint>
#include <vector>

struct SwrContext;

class CSoundResampler {
public:
    CSoundResampler() = default;
    ~CSoundResampler();
    CSoundResampler(const CSoundResampler&) = delete;
    CSoundResampler& operator=(const CSoundResampler&) = delete;

    bool Open(int in_rate, int out_rate);
    void Close();
    bool IsOpen() const { return swr_ != nullptr; }
    int InRate() const { return in_rate_; }

    // Appends to `out` what comes out of `frames` frames at `in` (null: that
    // many frames of silence). false when the resampler failed.
    bool Convert(const int16_t* in, uint64_t frames, std::vector<int16_t>& out);
    // Appends what is still held (at the end of a stream).
    void Drain(std::vector<int16_t>& out);
    // Frames taken in and not given out yet, at the output rate.
    int64_t HeldFrames() const;
    // Over the next `distance` output frames, gives `delta` frames more
    // (fewer when negative); a later call replaces an earlier one.
    void Compensate(int delta, int distance);

private:
    bool Run(const int16_t* in, int frames, std::vector<int16_t>& out);

    SwrContext* swr_ = nullptr;
    int in_rate_ = 0;
    int out_rate_ = 0;
};
