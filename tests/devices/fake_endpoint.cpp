/*
 * Scripts a fake audio capture endpoint for device tests and measures what the sink received.
 * ScriptPackets turns a FakeScript and tone spans into timed packets. FakeEndpoint hands them out
 * once the sink's clock reaches each one, filling tone packets with a sine. JoinBlocks merges the
 * sink's delivered blocks into one left-channel track. SilentStretches, FirstToneTime,
 * LastToneTime and ToneFrequency then measure gaps, tone edges and pitch on that track. All times
 * are REFERENCE_TIME in 100 ns units.
 */
#include "tests/devices/fake_endpoint.h"

#include "common/qpc_clock.h"
#include "devices/dshow/stream_thread.h"

#include <audioclient.h>

#include <cmath>
#include <cstdlib>
#include <random>

namespace device_testing {

namespace {

constexpr REFERENCE_TIME kPacket = 100000;  // 10 ms

bool Plays(const std::vector<ToneSpan>& tone, REFERENCE_TIME t) {
    for (const ToneSpan& span : tone)
        if (t >= span.from && t < span.to) return true;
    return false;
}

}  // namespace

std::vector<FakePacket> ScriptPackets(const FakeScript& script, const std::vector<ToneSpan>& tone, REFERENCE_TIME from,
                                      REFERENCE_TIME to) {
    // One packet holds a hundredth of a second of frames, e.g. 480 at 48000 Hz.
    const uint32_t frames = uint32_t(script.rate / 100);
    // With drift 0.01 a packet spans 100000 / 1.01, about 99010 units, so the stream clock runs
    // ahead of the reference clock.
    const double span = double(kPacket) / (1 + script.drift);  // a packet's length on the stream clock
    // A fixed seed makes the same script give the same packets on every run.
    std::mt19937 random(7);
    REFERENCE_TIME read = from;
    // A stall_every of 0 means no stall is ever scheduled.
    REFERENCE_TIME next_stall = script.stall_every ? from + script.stall_every : INT64_MAX;
    auto next_read = [&] {
        read += kPacket;
        // About one read in four is delayed by up to 400000 units (40 ms) on top of the packet
        // length.
        if (random() % 4 == 0) read += REFERENCE_TIME(random() % 400000);
        // Once the reader passes the next stall point, it loses script.stall, and the following
        // stall is scheduled stall_every later.
        if (read >= next_stall) {
            read += script.stall;
            next_stall += script.stall_every;
        }
    };
    std::vector<FakePacket> packets;
    for (int64_t i = 0;; ++i) {
        const REFERENCE_TIME captured = from + REFERENCE_TIME(double(i) * span);
        const REFERENCE_TIME end = from + REFERENCE_TIME(double(i + 1) * span);
        if (captured >= to) break;
        const bool plays = Plays(tone, captured);
        // In loopback mode only packets that start inside a tone span are emitted, so silence
        // leaves holes in the packet list.
        if (script.loopback) {
            if (plays) packets.push_back({captured, captured, end + 10000, frames, true});
            continue;
        }
        while (read < end) next_read();
        packets.push_back({captured, read, read, frames, plays});
    }
    return packets;
}

FakeEndpoint::FakeEndpoint(FakeSink& sink, int rate, bool loopback, std::vector<FakePacket> packets)
    : sink_(sink), loopback_(loopback), packets_(packets.begin(), packets.end()) {
    // Two-channel 32-bit float: 8 bytes per frame, so rate * 8 bytes per second.
    WAVEFORMATEX wave{WAVE_FORMAT_IEEE_FLOAT, 2, DWORD(rate), DWORD(rate) * 8, 8, 32, 0};
    format_ = DescribeMixFormat(wave);
}

HRESULT FakeEndpoint::NextPacket(CapturedPacket& packet) {
    const REFERENCE_TIME now = sink_.Now();
    // Once the sink's clock reaches lost_at, every call reports the device as invalidated.
    if (now >= lost_at) return AUDCLNT_E_DEVICE_INVALIDATED;
    // S_FALSE means no packet is due yet: the queue is empty or its front becomes available later.
    if (packets_.empty() || packets_.front().available > now) return S_FALSE;
    const FakePacket& next = packets_.front();
    // The samples live in data_, which packet.data points into until the next call refills it.
    data_.assign(size_t(next.frames) * 2, 0.0f);
    for (uint32_t f = 0; next.tone && f < next.frames; ++f) {
        // The sine's phase comes from the packet's capture time, so the tone stays continuous
        // across packets.
        const double t = double(next.captured) / 1e7 + double(f) / format_.rate;
        data_[2 * f] = data_[2 * f + 1] = kFakeTonePeak * float(std::sin(2 * 3.14159265358979323846 * kFakeToneHz * t));
    }
    packet.data = reinterpret_cast<const BYTE*>(data_.data());
    packet.frames = next.frames;
    packet.flags = 0;
    // The performance counter at the stamp, as the audio engine reports it.
    packet.qpc_position = UINT64(next.stamp + (QpcNow100ns() - now));
    return S_OK;
}

DeliveredTrack JoinBlocks(const FakeSink& sink, int rate) {
    DeliveredTrack track;
    track.rate = rate;
    const auto& blocks = sink.Blocks();
    if (blocks.empty()) return track;
    track.start = blocks.front().start;
    for (size_t i = 0; i < blocks.size(); ++i) {
        // The track is marked not contiguous as soon as any block starts somewhere other than
        // where the previous one stopped.
        if (i > 0 && blocks[i].start != blocks[i - 1].stop) track.contiguous = false;
        const int16_t* samples = reinterpret_cast<const int16_t*>(blocks[i].data.data());
        // The blocks hold interleaved 16-bit stereo, so stepping by 2 over size / 2 samples keeps
        // only the left channel.
        for (size_t s = 0; s < blocks[i].data.size() / 2; s += 2) track.left.push_back(samples[s]);
    }
    return track;
}

std::vector<std::pair<double, double>> SilentStretches(const DeliveredTrack& track, REFERENCE_TIME from,
                                                       REFERENCE_TIME to, REFERENCE_TIME shortest) {
    std::vector<std::pair<double, double>> stretches;
    // The shortest stretch is converted to frames, e.g. 2000000 units at 48000 Hz is 9600 frames.
    const int64_t least = shortest * track.rate / 10000000;
    int64_t run = 0;
    // The loop runs one past the last frame, so a silent run reaching the end of the track is
    // still closed and reported.
    for (size_t f = 0; f <= track.left.size(); ++f) {
        const bool inside = f < track.left.size() && track.TimeOf(f) >= from && track.TimeOf(f) < to;
        // 328 is about 1% of full scale (32768).
        if (inside && std::abs(track.left[f]) < 328) {
            ++run;
            continue;
        }
        if (run >= least && run > 0)
            stretches.push_back({double(track.TimeOf(f - size_t(run))) / 1e4, double(track.TimeOf(f)) / 1e4});
        run = 0;
    }
    return stretches;
}

REFERENCE_TIME FirstToneTime(const DeliveredTrack& track) {
    for (size_t f = 0; f < track.left.size(); ++f)
        if (std::abs(track.left[f]) > 32768 * kFakeTonePeak / 4) return track.TimeOf(f);
    return -1;
}

REFERENCE_TIME LastToneTime(const DeliveredTrack& track) {
    for (size_t f = track.left.size(); f-- > 0;)
        if (std::abs(track.left[f]) > 32768 * kFakeTonePeak / 4) return track.TimeOf(f);
    return -1;
}

double ToneFrequency(const DeliveredTrack& track, REFERENCE_TIME from, REFERENCE_TIME to) {
    // Frames below the threshold are skipped and sign keeps the last strong frame's sign, so small
    // noise near zero adds no crossings.
    const int threshold = int(32768 * kFakeTonePeak / 8);  // a crossing goes from below -threshold to above it
    int crossings = 0, sign = 0;
    REFERENCE_TIME first = -1, last = -1;
    for (size_t f = 0; f < track.left.size(); ++f) {
        const REFERENCE_TIME t = track.TimeOf(f);
        if (t < from || t >= to || std::abs(track.left[f]) < threshold) continue;
        const int now = track.left[f] < 0 ? -1 : 1;
        if (sign != 0 && now != sign) {
            if (first < 0) first = t;
            last = t;
            ++crossings;
        }
        sign = now;
    }
    // Each cycle has two crossings. For example, 21 crossings spread over 0.01 s give 20 / 2 /
    // 0.01 = 1000 Hz. Fewer than 3 crossings give 0.
    return crossings < 3 ? 0 : double(crossings - 1) / 2 / (double(last - first) / 1e7);
}

}  // namespace device_testing
