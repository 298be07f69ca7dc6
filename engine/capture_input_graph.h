// A capture device read through a DirectShow graph of the capture thread's own.
// FFmpeg's dshow input copies every picture or block of sound the device delivers
// into a new packet, and can only be polled without blocking for good; here each
// packet is the device's media sample itself, held until the packet and every frame
// made from it are gone, and a read waits for the next one. The packets are what that
// input makes: raw video of the device's RGB pictures (bottom-up ones marked so) or
// its PCM sound, timed on the graph's reference clock in 100 ns units, so the rest of
// the capture path goes on as it did.
#pragma once

#include <control.h>

#include <string>

#include "devices/dshow/dshow_api.h"
#include "engine/capture_sample_sink.h"
#include "engine/ffmpeg_api.h"

class CGraphInput {
public:
    CGraphInput() = default;
    ~CGraphInput();
    CGraphInput(const CGraphInput&) = delete;
    CGraphInput& operator=(const CGraphInput&) = delete;

    // Opens the video or audio capture device `utf8Name` (UTF-8, as the device lists spell
    // it), connects it to a sink that holds up to `queued` samples and runs the graph.
    // On success *ic describes its one stream as FFmpeg's input would (the caller
    // frees it with avformat_close_input). Fails (AVERROR(EIO), as FFmpeg's input)
    // when the device is not found, does not deliver uncompressed RGB or integer PCM,
    // or does not run. UI thread.
    int Open(DeviceKind kind, const std::string& utf8Name, int queued, AVFormatContext** ic, const char* where);
    // Stops the graph; samples still held in packets stay valid. Any thread, once the
    // reads are over (the capture thread at the end of its loop).
    void Close();

    // The next sample as a packet, waiting up to waitMs for one: 0, or
    // AVERROR(EAGAIN) when none came. Capture thread.
    int Read(AVPacket* pkt, DWORD waitMs);
    // Samples dropped because the capture thread was behind.
    int64_t Dropped() const;

private:
    bool Connect(IBaseFilter* device);
    bool Describe(AVFormatContext** ic);
    static bool DescribePicture(const AM_MEDIA_TYPE& type, AVStream* stream);
    static bool DescribeSound(const AM_MEDIA_TYPE& type, AVStream* stream);

    DWORD comThread_ = 0;  // the thread that initialised COM in Open, if it did
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<CSampleSink> sink_;
};
