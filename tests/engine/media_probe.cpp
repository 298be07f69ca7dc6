/*
 * Reads recorded files back through FFmpeg so tests can check them. ProbeFile only demuxes,
 * gathering each stream's parameters and every packet's pts, dts, duration and key flag. The
 * decoding readers share OpenBestStream and DecodeAll: the first opens the best stream of a type
 * with its decoder, the second sends that stream's packets and hands each decoded frame to a
 * callback, then drains; each reader frees the codec and input itself. The remaining helpers
 * analyse decoded sound (Goertzel amplitude, RMS, silences) and walk MP4 box headers with plain
 * file reads.
 */
#include "tests/engine/media_probe.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "common/text_convert.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/imgutils.h>
#include <libavutil/md5.h>
}

double ProbedStream::Seconds() const {
    if (pts.empty()) return 0;
    // The end is the last packet's pts plus its duration, measured from the first packet in read
    // order; e.g. pts 0, 40, 80 each lasting 40 in a 1/1000 time base give (120 - 0) * 0.001 =
    // 0.12 s.
    const int64_t end = pts.back() + durations.back();
    return (end - pts.front()) * av_q2d(timeBase);
}

bool ProbedStream::DtsStrictlyIncreasing() const {
    // An equal neighbour fails too; an empty or one-packet stream passes.
    for (size_t i = 1; i < dts.size(); ++i)
        if (dts[i] <= dts[i - 1]) return false;
    return true;
}

std::vector<int> ProbedStream::KeyFrameIndexes() const {
    std::vector<int> out;
    // Indexes count this stream's packets in read order, matching positions in pts and dts.
    for (size_t i = 0; i < keys.size(); ++i)
        if (keys[i]) out.push_back(static_cast<int>(i));
    return out;
}

const ProbedStream* ProbedFile::Find(AVMediaType type) const {
    // The first stream of the type in container order; the pointer lives as long as this
    // ProbedFile's streams are unchanged.
    for (const ProbedStream& s : streams)
        if (s.type == type) return &s;
    return nullptr;
}

ProbedFile ProbeFile(const std::wstring& path) {
    ProbedFile out;
    AVFormatContext* ic = nullptr;
    // FFmpeg takes a narrow char path, hence the UTF-8 conversion; on failure the result has
    // opened false and no streams.
    if (avformat_open_input(&ic, WideToUtf8(path).c_str(), nullptr, nullptr) < 0) return out;
    if (avformat_find_stream_info(ic, nullptr) < 0) {
        avformat_close_input(&ic);
        return out;
    }
    // Set only once stream info was found, so opened means the stream list is filled.
    out.opened = true;
    out.format = ic->iformat->name;
    // Streams are appended in index order, so pkt->stream_index indexes out.streams directly
    // below.
    for (unsigned i = 0; i < ic->nb_streams; ++i) {
        const AVCodecParameters* p = ic->streams[i]->codecpar;
        ProbedStream s;
        s.type = p->codec_type;
        s.codec = p->codec_id;
        s.width = p->width;
        s.height = p->height;
        s.sampleRate = p->sample_rate;
        s.channels = p->ch_layout.nb_channels;
        s.timeBase = ic->streams[i]->time_base;
        out.streams.push_back(s);
    }
    AVPacket* pkt = av_packet_alloc();
    // Reads packets, not decoded frames, until end of file or error; each packet adds one entry to
    // all four vectors of its stream, keeping them the same length and index-aligned.
    while (av_read_frame(ic, pkt) >= 0) {
        ProbedStream& s = out.streams[pkt->stream_index];
        s.pts.push_back(pkt->pts);
        s.dts.push_back(pkt->dts);
        s.durations.push_back(pkt->duration);
        s.keys.push_back((pkt->flags & AV_PKT_FLAG_KEY) != 0);
        // The packet is reused, so its payload must be released before the next read.
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    avformat_close_input(&ic);
    return out;
}

namespace {

// Sample i of a channel scaled to float: planar formats index the channel's own plane, interleaved
// ones use data[0] at i * channels + channel (stereo sample 3 of channel 1 is element 7); 16-bit
// values divide by 32768, so -32768 becomes -1.0. Any other format gives 0.
float SampleAt(const AVFrame* f, int channel, int i) {
    const int channels = f->ch_layout.nb_channels;
    switch (f->format) {
        case AV_SAMPLE_FMT_FLTP: return reinterpret_cast<const float*>(f->extended_data[channel])[i];
        case AV_SAMPLE_FMT_FLT: return reinterpret_cast<const float*>(f->data[0])[i * channels + channel];
        case AV_SAMPLE_FMT_S16P: return reinterpret_cast<const int16_t*>(f->extended_data[channel])[i] / 32768.0f;
        case AV_SAMPLE_FMT_S16: return reinterpret_cast<const int16_t*>(f->data[0])[i * channels + channel] / 32768.0f;
        default: return 0;
    }
}

// The file's best stream of `type` with its decoder opened; false when there is none.
bool OpenBestStream(const std::wstring& path, AVMediaType type, AVFormatContext** ic, AVCodecContext** dec,
                    int* index) {
    *ic = nullptr;
    *dec = nullptr;
    if (avformat_open_input(ic, WideToUtf8(path).c_str(), nullptr, nullptr) < 0) return false;
    // The result is ignored: decoding goes ahead with whatever stream info was found.
    avformat_find_stream_info(*ic, nullptr);
    const AVCodec* codec = nullptr;
    *index = av_find_best_stream(*ic, type, -1, -1, &codec, 0);
    if (*index >= 0) *dec = avcodec_alloc_context3(codec);
    // Short-circuit order matters: streams[*index] is read only once a context exists, which needs
    // a valid index.
    if (!*dec || avcodec_parameters_to_context(*dec, (*ic)->streams[*index]->codecpar) < 0 ||
        avcodec_open2(*dec, codec, nullptr) < 0) {
        // Both outputs end up null, so a caller must not free anything after false.
        avcodec_free_context(dec);
        avformat_close_input(ic);
        return false;
    }
    return true;
}

// Every decoded frame of the stream to `take`, the decoder drained at the end.
template <typename Take>
void DecodeAll(AVFormatContext* ic, AVCodecContext* dec, int index, Take take) {
    AVPacket* pkt = av_packet_alloc();
    AVFrame* frame = av_frame_alloc();
    // Pulls every frame the decoder has ready; each is unreferenced before the frame object is
    // reused.
    auto drain = [&] {
        while (avcodec_receive_frame(dec, frame) == 0) {
            take(frame);
            av_frame_unref(frame);
        }
    };
    while (av_read_frame(ic, pkt) >= 0) {
        // Packets of other streams are skipped; a packet the decoder does not accept is released
        // without draining.
        if (pkt->stream_index == index && avcodec_send_packet(dec, pkt) == 0) drain();
        av_packet_unref(pkt);
    }
    // A null packet puts the decoder in draining mode so frames it still holds (reordered
    // pictures, codec delay) come out.
    avcodec_send_packet(dec, nullptr);
    drain();
    av_frame_free(&frame);
    av_packet_free(&pkt);
}

}  // namespace

DecodedSound DecodeSound(const std::wstring& path) {
    DecodedSound out;
    AVFormatContext* ic;
    AVCodecContext* dec;
    int index;
    // On failure the result stays empty with sampleRate 0.
    if (!OpenBestStream(path, AVMEDIA_TYPE_AUDIO, &ic, &dec, &index)) return out;
    out.sampleRate = dec->sample_rate;
    // The channel count is fixed from the decoder; the loop below bounds by both counts, so a
    // frame with more channels cannot write past the vectors.
    out.channels.resize(dec->ch_layout.nb_channels);
    const AVRational tb = ic->streams[index]->time_base;
    bool first = true;
    DecodeAll(ic, dec, index, [&](const AVFrame* frame) {
        // Only the first frame is consulted: if it has no timestamp, startSeconds stays 0.
        if (first && frame->best_effort_timestamp != AV_NOPTS_VALUE)
            out.startSeconds = frame->best_effort_timestamp * av_q2d(tb);
        first = false;
        for (int c = 0; c < frame->ch_layout.nb_channels && c < (int)out.channels.size(); ++c)
            for (int i = 0; i < frame->nb_samples; ++i) out.channels[c].push_back(SampleAt(frame, c, i));
    });
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return out;
}

std::vector<PictureSample> RegionLuma(const std::wstring& path, int x, int y, int width, int height) {
    std::vector<PictureSample> out;
    AVFormatContext* ic;
    AVCodecContext* dec;
    int index;
    if (!OpenBestStream(path, AVMEDIA_TYPE_VIDEO, &ic, &dec, &index)) return out;
    const AVRational tb = ic->streams[index]->time_base;
    DecodeAll(ic, dec, index, [&](const AVFrame* frame) {
        // Frames the region does not fit inside are skipped, not clipped.
        if (x < 0 || y < 0 || x + width > frame->width || y + height > frame->height) return;
        double sum = 0;
        for (int row = y; row < y + height; ++row)
            for (int col = x; col < x + width; ++col) sum += frame->data[0][row * frame->linesize[0] + col];
        // The mean over the region, e.g. a 4 by 2 region summing to 800 gives 100.
        out.push_back({frame->best_effort_timestamp * av_q2d(tb), sum / (double(width) * height)});
    });
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return out;
}

PictureLuma LastPictureLuma(const std::wstring& path) {
    PictureLuma out;
    AVFormatContext* ic;
    AVCodecContext* dec;
    int index;
    if (!OpenBestStream(path, AVMEDIA_TYPE_VIDEO, &ic, &dec, &index)) return out;
    // Every frame overwrites the result, so the last decoded picture remains; the resize follows
    // any size change.
    DecodeAll(ic, dec, index, [&](const AVFrame* frame) {
        out.width = frame->width;
        out.height = frame->height;
        out.luma.resize(static_cast<size_t>(frame->width) * frame->height);
        for (int row = 0; row < frame->height; ++row)
            memcpy(&out.luma[static_cast<size_t>(row) * frame->width], frame->data[0] + row * frame->linesize[0],
                   static_cast<size_t>(frame->width));
    });
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return out;
}

namespace {

std::string Md5Hex(const uint8_t* data, size_t size) {
    uint8_t sum[16];
    av_md5_sum(sum, data, static_cast<int>(size));
    char hex[33];
    // Each byte writes two hex digits and a terminator; the limit of 3 lets the last write end the
    // string at hex[32].
    for (int i = 0; i < 16; ++i) snprintf(hex + 2 * i, 3, "%02x", sum[i]);
    return hex;
}

// The frame's data as framemd5 hashes it: a picture's planes without their padding,
// a sound frame's samples plane after plane.
std::vector<uint8_t> FrameBytes(const AVFrame* f) {
    std::vector<uint8_t> bytes;
    // A nonzero width marks a picture; sound frames have width 0.
    if (f->width > 0) {
        const AVPixelFormat format = static_cast<AVPixelFormat>(f->format);
        // Alignment 1 gives the tightly packed size, e.g. 4 by 2 yuv420p: 8 + 2 + 2 = 12 bytes.
        const int size = av_image_get_buffer_size(format, f->width, f->height, 1);
        if (size <= 0) return bytes;
        bytes.resize(static_cast<size_t>(size));
        av_image_copy_to_buffer(bytes.data(), size, f->data, f->linesize, format, f->width, f->height, 1);
        return bytes;
    }
    const AVSampleFormat format = static_cast<AVSampleFormat>(f->format);
    const bool planar = av_sample_fmt_is_planar(format);
    const int channels = f->ch_layout.nb_channels;
    // Bytes per plane: 1024 stereo S16 interleaved samples make one plane of 1024 * 2 * 2 = 4096;
    // stereo FLTP makes two planes of 1024 * 4 each.
    const size_t plane = static_cast<size_t>(f->nb_samples) * av_get_bytes_per_sample(format) * (planar ? 1 : channels);
    for (int p = 0; p < (planar ? channels : 1); ++p)
        bytes.insert(bytes.end(), f->extended_data[p], f->extended_data[p] + plane);
    return bytes;
}

}  // namespace

std::vector<std::string> FrameDigests(const std::wstring& path, AVMediaType type) {
    std::vector<std::string> out;
    AVFormatContext* ic;
    AVCodecContext* dec;
    int index;
    if (!OpenBestStream(path, type, &ic, &dec, &index)) return out;
    DecodeAll(ic, dec, index, [&](const AVFrame* frame) {
        const std::vector<uint8_t> bytes = FrameBytes(frame);
        char line[96];
        // The line reads as "pts, size, " with the hex MD5 appended next.
        snprintf(line, sizeof line, "%lld, %zu, ", static_cast<long long>(frame->best_effort_timestamp), bytes.size());
        out.push_back(line + Md5Hex(bytes.data(), bytes.size()));
    });
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
    return out;
}

std::string DigestOfLines(const std::vector<std::string>& lines) {
    std::string all;
    // Each line gets its newline, the last one included.
    for (const std::string& line : lines) all += line + "\n";
    return Md5Hex(reinterpret_cast<const uint8_t*>(all.data()), all.size());
}

void ForEachPicture(const std::wstring& path,
                    const std::function<void(double seconds, const AVFrame& picture)>& visit) {
    AVFormatContext* ic;
    AVCodecContext* dec;
    int index;
    if (!OpenBestStream(path, AVMEDIA_TYPE_VIDEO, &ic, &dec, &index)) return;
    const AVRational tb = ic->streams[index]->time_base;
    // The frame is unreferenced right after the call, so visit must not keep the reference.
    DecodeAll(ic, dec, index, [&](const AVFrame* frame) { visit(frame->best_effort_timestamp * av_q2d(tb), *frame); });
    avcodec_free_context(&dec);
    avformat_close_input(&ic);
}

// Goertzel filter over the window, scaled to the amplitude of a sine at hz.
double ToneAmplitude(const std::vector<float>& samples, int sampleRate, double hz, size_t from, size_t count) {
    // w is radians per sample; 1000 Hz at 48000 Hz gives w ≈ 0.1309 and coeff ≈ 1.983.
    const double w = 2 * M_PI * hz / sampleRate;
    const double coeff = 2 * std::cos(w);
    double s1 = 0, s2 = 0;
    // The loop stops at the end of samples but the result still divides by count, so a window
    // running past the end scales down.
    for (size_t i = from; i < from + count && i < samples.size(); ++i) {
        const double s0 = samples[i] + coeff * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    // The squared magnitude of the bin; a sine of amplitude A over N samples at the bin's
    // frequency has magnitude A * N / 2, hence 2 * sqrt(power) / count.
    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2 * std::sqrt(power) / count;
}

double Rms(const std::vector<float>& samples, size_t from, size_t count) {
    double sum = 0;
    for (size_t i = from; i < from + count && i < samples.size(); ++i) sum += samples[i] * samples[i];
    // Divides by count even when fewer samples were read.
    return std::sqrt(sum / count);
}

std::vector<std::pair<double, double>> SilentStretches(const DecodedSound& sound, double from, double to,
                                                       double shortest) {
    std::vector<std::pair<double, double>> stretches;
    if (sound.channels.empty() || sound.sampleRate <= 0) return stretches;
    const std::vector<float>& samples = sound.channels[0];
    // Seconds become sample indexes; a negative from clamps to 0 and end clamps to the samples
    // held.
    const size_t begin = static_cast<size_t>(std::max(from, 0.0) * sound.sampleRate);
    const size_t end = std::min(samples.size(), static_cast<size_t>(to * sound.sampleRate));
    const size_t least = static_cast<size_t>(shortest * sound.sampleRate);
    size_t run = 0;
    // Runs to end inclusive so a quiet run reaching end is still recorded at i == end.
    for (size_t i = begin; i <= end; ++i) {
        if (i < end && std::fabs(samples[i]) < 0.01f) {
            ++run;
            continue;
        }
        // run > 0 keeps a zero least from recording empty stretches; at 48000 Hz with shortest
        // 0.02 (least 960), a 1000-sample run ending at i = 48000 gives about {0.979, 1.0}.
        if (run > 0 && run >= least)
            stretches.push_back({double(i - run) / sound.sampleRate, double(i) / sound.sampleRate});
        run = 0;
    }
    return stretches;
}

std::string DescribeStretches(const std::vector<std::pair<double, double>>& stretches) {
    std::string text;
    char part[64];
    for (const auto& s : stretches) {
        snprintf(part, sizeof part, " %.3f-%.3f s", s.first, s.second);
        text += part;
    }
    // " none" keeps failure messages readable when nothing was found.
    return text.empty() ? " none" : text;
}

void ExpectToneFromTheStart(const DecodedSound& sound, double hz, int peak) {
    ASSERT_FALSE(sound.channels.empty());
    const auto silent = SilentStretches(sound, 0, 1.5, 0.02);
    // Leading means a silence starting exactly at sample 0.
    const bool leading = !silent.empty() && silent[0].first == 0;
    EXPECT_LE(leading ? silent[0].second : 0.0, 0.2) << "the tone from the first 0.2 s:" << DescribeStretches(silent);
    EXPECT_EQ(silent.size(), leading ? 1u : 0u) << "and without silence after:" << DescribeStretches(silent);
    // The window 0.2 to 0.4 s; at 48000 Hz from and count are both 9600.
    const size_t from = size_t(sound.sampleRate / 5), count = size_t(sound.sampleRate / 5);
    // Half the peak in float scale: peak 16384 needs more than 0.25.
    EXPECT_GT(ToneAmplitude(sound.channels[0], sound.sampleRate, hz, from, count), peak / 32768.0 / 2) << "the tone";
}

std::vector<std::string> TopLevelBoxes(const std::wstring& path) {
    std::vector<std::string> boxes;
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return boxes;
    unsigned char head[16];
    int64_t at = 0;
    // Each box starts with a 32-bit big-endian size and a four-character type; the walk seeks from
    // box to box by adding sizes.
    while (_fseeki64(file, at, SEEK_SET) == 0 && fread(head, 1, 8, file) == 8) {
        uint64_t size = (uint64_t(head[0]) << 24) | (uint64_t(head[1]) << 16) | (uint64_t(head[2]) << 8) | head[3];
        boxes.emplace_back(reinterpret_cast<const char*>(head + 4), 4);
        if (size == 1) {  // a 64-bit size follows
            if (fread(head + 8, 1, 8, file) != 8) break;
            size = 0;
            for (int i = 8; i < 16; ++i) size = (size << 8) | head[i];
        }
        if (size < 8) break;  // 0: to the end of the file
        // The size includes the header, so ftyp of size 32 at 0 puts the next box at 32.
        at += static_cast<int64_t>(size);
    }
    fclose(file);
    return boxes;
}

bool IsFragmentedMp4(const std::wstring& path) {
    for (const std::string& box : TopLevelBoxes(path))
        if (box == "moof") return true;
    return false;
}
