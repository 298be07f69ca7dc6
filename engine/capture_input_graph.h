// The screen device read through a DirectShow graph of the capture thread's own.
// FFmpeg's dshow input copies every picture the device delivers into a new packet;
// here each packet is the device's media sample itself, held until the packet and
// every frame made from it are gone. The packets are what that input makes: raw
// video of the device's RGB pictures (bottom-up ones marked so), timed on the graph's
// reference clock in 100 ns units, so the rest of the capture path and the sound read
// through FFmpeg go on as they did.
#pragma once

#include <control.h>

#include <string>

#include "devices/dshow/dshow_api.h"
#include "engine/capture_picture_sink.h"
#include "engine/ffmpeg_api.h"

class CGraphPictureInput {
public:
    CGraphPictureInput() = default;
    ~CGraphPictureInput();
    CGraphPictureInput(const CGraphPictureInput&) = delete;
    CGraphPictureInput& operator=(const CGraphPictureInput&) = delete;

    // Opens the video device `ansiName` (as the device lists spell it), connects it
    // to a sink that holds up to `queued` pictures and runs the graph. On success *ic
    // describes its one stream as FFmpeg's input would (the caller frees it with
    // avformat_close_input). Fails (AVERROR(EIO), as FFmpeg's input) when the device
    // is not found, does not deliver uncompressed RGB, or does not run. UI thread.
    int Open(const std::string& ansiName, int queued, AVFormatContext** ic, const char* where);
    // Stops the graph; pictures still held in packets stay valid. Any thread, once
    // the reads are over (the capture thread at the end of its loop).
    void Close();

    // The next picture as a packet, waiting up to waitMs for one: 0, or
    // AVERROR(EAGAIN) when none came. Capture thread.
    int Read(AVPacket* pkt, DWORD waitMs);
    // Pictures dropped because the capture thread was behind.
    int64_t Dropped() const;

private:
    bool Connect(IBaseFilter* device);
    bool Describe(AVFormatContext** ic);

    DWORD comThread_ = 0;  // the thread that initialised COM in Open, if it did
    ComPtr<IGraphBuilder> graph_;
    ComPtr<IMediaControl> control_;
    ComPtr<CPictureSink> sink_;
};
