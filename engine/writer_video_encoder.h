// The H.264 encoder of the file writer: its context and stream, the picture the
// screen's crop is converted into, and the stream time of each picture inside it.
#pragma once

#include <cstdint>
#include <deque>
#include <string>

#include "engine/ffmpeg_api.h"
#include "engine/writer_packet_sink.h"

class CCropScaler;

constexpr int kVideoQmin = 16;
constexpr int kVideoMaxBFrames = 0;

// qmax for the Definition setting: "原画" 18, "高清" 24, "标清" 30; any other text 24.
int quality_to_value(const std::wstring& definition);
constexpr int32_t kDefaultVideoBitrate = 5000;  // the VBitrate setting's default
// The VBitrate setting in bits per second, unscaled; a text that is no positive
// 32-bit number gives the default, with a log line.
int32_t ParseVideoBitrate(const std::wstring& text);

// Opens the encoder: the given size and pixel format, time base 1/frameRate, GOP of
// 2 x frameRate; for H.264 also qmin, qmax, maxBFrames and "preset" "fast", "tune"
// "zerolatency"; a global header when the container wants one. false when there is no
// encoder or it does not open (ctx then stays null).
bool vcoHandle(AVFormatContext* oc, AVCodecContext** ctx, const AVCodec** codec, AVCodecID codecId,
               AVPixelFormat pixelFormat, int width, int height, int64_t bitRate, int frameRate, int qmin, int qmax,
               int maxBFrames);
// A zero-filled, reference-counted picture of the given format and size in one buffer,
// which stays *buffer's owner: for YUV420P laid out with the room the crop scaler
// writes into (LayoutCropPicture), packed otherwise. Does nothing when width or height
// is not positive or when a frame or buffer already exists.
void IYFrame(AVFrame** frame, uint8_t** buffer, AVPixelFormat pixelFormat, int width, int height);

// One output file's H.264 encoder. The writer holds it under its file lock: opened,
// drained and closed with the lock exclusive, fed by the screen thread with it shared.
class CVideoEncoder {
public:
    CVideoEncoder() = default;
    ~CVideoEncoder() { Close(); }
    CVideoEncoder(const CVideoEncoder&) = delete;
    CVideoEncoder& operator=(const CVideoEncoder&) = delete;

    // Opens the encoder for width x height at frameRate (see vcoHandle) and adds its
    // stream to oc. false (logged) when either fails.
    bool Open(AVFormatContext* oc, int width, int height, int64_t bitRate, int frameRate, int qmax);
    // The picture the screen's crop goes into (IYFrame); false when it could not be made.
    bool MakePicture(int width, int height);
    bool HasPicture() const { return m_buffer != nullptr; }
    bool IsOpen() const { return m_ctx && m_stream; }
    const AVCodecContext* Context() const { return m_ctx; }
    // The stream's index in the file, -1 without one.
    int StreamIndex() const { return m_stream ? m_stream->index : -1; }
    AVRational StreamTimeBase() const { return m_stream ? m_stream->time_base : AVRational{0, 1}; }

    enum class PictureOutcome { kEncoded, kRefused, kWrongSize };
    // Converts the captured picture into the encoder's picture through scaler and
    // encodes it at `time` of inTimeBase; its packets go to sink. kWrongSize: the
    // picture does not hold the crop; kRefused: it or one of its packets was not taken.
    PictureOutcome Encode(const AVFrame* captured, CCropScaler& scaler, int64_t time, AVRational inTimeBase,
                          CPacketSink& sink);
    // The pictures still inside the encoder go to sink.
    void Drain(CPacketSink& sink);
    // Frees the context and the picture; the stream is the file's.
    void Close();

private:
    bool MakePictureWritable();
    bool ReceivePackets(CPacketSink& sink);

    AVCodecContext* m_ctx = nullptr;
    const AVCodec* m_codec = nullptr;
    AVStream* m_stream = nullptr;
    AVFrame* m_picture = nullptr;
    uint8_t* m_buffer = nullptr;
    int64_t m_frameCount = 0;
    std::deque<int64_t> m_times;  // stream time of each picture inside the encoder
};
