// Reading written files back with FFmpeg: streams, packet timestamps, decoded sound.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

extern "C" {
#include <libavformat/avformat.h>
}

struct ProbedStream {
    AVMediaType type = AVMEDIA_TYPE_UNKNOWN;
    AVCodecID codec = AV_CODEC_ID_NONE;
    int width = 0, height = 0;
    int sampleRate = 0, channels = 0;
    AVRational timeBase{0, 1};
    std::vector<int64_t> pts, dts, durations;
    std::vector<bool> keys;

    // Seconds from the first packet's pts to the end of the last packet.
    double Seconds() const;
    bool DtsStrictlyIncreasing() const;
    std::vector<int> KeyFrameIndexes() const;
};

struct ProbedFile {
    bool opened = false;
    std::string format;  // the demuxer's short name
    std::vector<ProbedStream> streams;

    const ProbedStream* Find(AVMediaType type) const;
};

ProbedFile ProbeFile(const std::wstring& path);

// Every sample of the file's first sound stream, as float, one vector per channel.
struct DecodedSound {
    int sampleRate = 0;
    double startSeconds = 0;  // the first decoded sample's time in the file
    std::vector<std::vector<float>> channels;
};
DecodedSound DecodeSound(const std::wstring& path);

// Mean luma (0-255) of the region (x, y, width, height) in every picture of the
// file's first video stream, with the picture's time in seconds.
struct PictureSample {
    double seconds = 0;
    double luma = 0;
};
std::vector<PictureSample> RegionLuma(const std::wstring& path, int x, int y, int width, int height);
// One line per decoded frame of the file's first stream of `type`, as FFmpeg's
// framemd5 lists them: its time in the stream's time base, its size in bytes and the
// MD5 of its data (a picture's planes packed, a sound frame's samples). Empty when
// the file has no such stream.
std::vector<std::string> FrameDigests(const std::wstring& path, AVMediaType type);
// The MD5 of the lines joined, one per line.
std::string DigestOfLines(const std::vector<std::string>& lines);
// Every decoded picture of the file's first video stream with its time in seconds.
void ForEachPicture(const std::wstring& path, const std::function<void(double seconds, const AVFrame& picture)>& visit);

// The luma plane (0-255, rows top-down) of the file's last picture; empty when the
// file holds none.
struct PictureLuma {
    int width = 0, height = 0;
    std::vector<uint8_t> luma;
    int At(int x, int y) const { return luma[static_cast<size_t>(y) * width + x]; }
};
PictureLuma LastPictureLuma(const std::wstring& path);

// Amplitude of the frequency component `hz` in samples [from, from + count).
double ToneAmplitude(const std::vector<float>& samples, int sampleRate, double hz, size_t from, size_t count);
double Rms(const std::vector<float>& samples, size_t from, size_t count);

// Stretches of the first channel from `from` to `to` seconds (into the decoded
// sound) where every sample stays within 1 % of full scale of zero for at least
// `shortest` seconds: silence, in a sound that should hold a steady tone. Each
// as {start, end} in seconds.
std::vector<std::pair<double, double>> SilentStretches(const DecodedSound& sound, double from, double to,
                                                       double shortest);
std::string DescribeStretches(const std::vector<std::pair<double, double>>& stretches);
// A tone of `hz` at `peak` (16-bit full scale) that played from before the
// recording began holds from the sound's first 0.2 s through its first 1.5 s
// without a silence of 20 ms: the file may begin with a picture taken up to a
// frame before the recording began (and MP3 in FLV with its encoder's lead-in),
// before any sound.
void ExpectToneFromTheStart(const DecodedSound& sound, double hz, int peak);

// The types of an MP4's top-level boxes, in file order ("ftyp", "moov", "moof",
// "mdat", ...): an ordinary MP4 has a "moov" and no "moof".
std::vector<std::string> TopLevelBoxes(const std::wstring& path);
bool IsFragmentedMp4(const std::wstring& path);
