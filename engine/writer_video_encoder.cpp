/*
 * Sets up and runs the file writer's H.264 video. vcoHandle opens the codec context, IYFrame
 * builds one reusable picture in a buffer the encoder keeps owning, and CVideoEncoder ties these
 * to the file's stream. Each Encode converts a capture into that picture, records its stream time
 * in m_times and sends it. ReceivePackets pairs each returned packet with the oldest recorded time
 * before handing it to the sink. Open must come before Encode. Drain flushes the codec, after
 * which it takes no more pictures.
 */
#include "engine/writer_video_encoder.h"

#include <cstring>
#include <sstream>

#include "common/logger.h"
#include "common/text_convert.h"
#include "engine/capture_crop_scaler.h"
#include "engine/writer_output_file.h"

int quality_to_value(const std::wstring& definition) {
    if (definition == L"原画") return 18;
    if (definition == L"标清") return 30;
    return 24;  // "高清", and whatever else the file holds
}

int32_t ParseVideoBitrate(const std::wstring& text) {
    std::wistringstream in(text);
    int32_t value = 0;
    // Only the leading number is read: "5000k" gives 5000, while "abc" or "-1" fall back to the
    // default.
    if (in >> value && value > 0) return value;
    LogBoth("CSaveVideoFileThread::HandleoStream", "[VBitrate]%s unusable: %d is used", WideToUtf8(text).c_str(),
            kDefaultVideoBitrate);
    return kDefaultVideoBitrate;
}

bool vcoHandle(AVFormatContext* oc, AVCodecContext** ctx, const AVCodec** codec, AVCodecID codecId,
               AVPixelFormat pixelFormat, int width, int height, int64_t bitRate, int frameRate, int qmin, int qmax,
               int maxBFrames) {
    const char* where = "CSaveVideoFileThread::vcoHandle";
    LogBoth(where, "[w]%d [h]%d", width, height);
    if (!oc || frameRate <= 0) return false;
    *codec = avcodec_find_encoder(codecId);
    if (!*codec) return false;
    AVCodecContext* c = avcodec_alloc_context3(*codec);
    if (!c) return false;
    c->codec_id = codecId;
    c->pix_fmt = pixelFormat;
    c->width = width;
    c->height = height;
    c->time_base = AVRational{1, frameRate};
    c->framerate = AVRational{frameRate, 1};
    c->bit_rate = bitRate;
    // Example: 30 fps gives a keyframe at least every 60 pictures.
    c->gop_size = 2 * frameRate;
    AVDictionary* options = nullptr;
    if (codecId == AV_CODEC_ID_H264) {
        c->qmin = qmin;
        c->qmax = qmax;
        c->max_b_frames = maxBFrames;
        av_dict_set(&options, "preset", "fast", 0);
        av_dict_set(&options, "tune", "zerolatency", 0);
    }
    // The flag must be set before avcodec_open2, which is when the codec builds its header data.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(c, *codec, &options);
    // Options the codec did not consume stay in the dictionary and are freed here either way.
    av_dict_free(&options);
    if (ret < 0) {
        LogBoth(where, "[ret]%d error", ret);
        avcodec_free_context(&c);
        return false;
    }
    *ctx = c;
    return true;
}

namespace {

// The memory stays the writer's (m_oBuf): the reference only makes the picture
// reference-counted, so that the encoder takes it without copying it.
void KeepBuffer(void*, uint8_t*) {}

// Points frame's planes into buffer: the padded layout of the crop scaler for YUV420P,
// one packed buffer for any other format. The size of the buffer, 0 when none fits.
int LayOut(AVFrame* frame, uint8_t* buffer, AVPixelFormat pixelFormat, int width, int height) {
    CropPictureLayout layout;
    if (pixelFormat != AV_PIX_FMT_YUV420P || !LayoutCropPicture(width, height, &layout)) {
        // Alignment 1 means rows are unpadded: YUV420P at 1280×720 takes 1280 × 720 × 3 / 2 =
        // 1382400 bytes.
        const int size = av_image_get_buffer_size(pixelFormat, width, height, 1);
        if (size > 0 && buffer)
            av_image_fill_arrays(frame->data, frame->linesize, buffer, pixelFormat, width, height, 1);
        return size > 0 ? size : 0;
    }
    for (int plane = 0; plane < 3 && buffer; ++plane) {
        frame->data[plane] = buffer + layout.offset[plane];
        frame->linesize[plane] = layout.linesize[plane];
    }
    return layout.size;
}

}  // namespace

void IYFrame(AVFrame** frame, uint8_t** buffer, AVPixelFormat pixelFormat, int width, int height) {
    if (width <= 0 || height <= 0 || *frame || *buffer) return;
    AVFrame* f = av_frame_alloc();
    // The first LayOut call, with a null buffer, only sizes the picture; the second, below, points
    // the planes into the allocation.
    const int size = f ? LayOut(f, nullptr, pixelFormat, width, height) : 0;
    uint8_t* b = size > 0 ? static_cast<uint8_t*>(av_mallocz(size)) : nullptr;
    // KeepBuffer does not free anything, so the memory is released only through *buffer (av_freep
    // in Close).
    if (b) f->buf[0] = av_buffer_create(b, size, KeepBuffer, nullptr, 0);
    if (!f || !b || !f->buf[0]) {
        av_frame_free(&f);
        av_free(b);
        return;
    }
    LayOut(f, b, pixelFormat, width, height);
    f->format = pixelFormat;
    f->width = width;
    f->height = height;
    *frame = f;
    *buffer = b;
}

bool CVideoEncoder::Open(AVFormatContext* oc, int width, int height, int64_t bitRate, int frameRate, int qmax) {
    const char* where = "CSaveVideoFileThread::HandleoStream";
    if (!vcoHandle(oc, &m_ctx, &m_codec, AV_CODEC_ID_H264, AV_PIX_FMT_YUV420P, width, height, bitRate, frameRate,
                   kVideoQmin, qmax, kVideoMaxBFrames)) {
        LogBoth(where, "!vcoHandle()");
        return false;
    }
    // If the stream cannot be added, the opened context stays in m_ctx; Close or the destructor
    // frees it.
    if (!cnStream(oc, &m_stream, m_ctx, frameRate)) {
        LogBoth(where, "!cnStream()");
        return false;
    }
    // The picture counter and pending times restart, so the first picture of a file has pts 0.
    m_frameCount = 0;
    m_times.clear();
    return true;
}

bool CVideoEncoder::MakePicture(int width, int height) {
    // IYFrame keeps an existing picture, so this also returns true when one was already made.
    IYFrame(&m_picture, &m_buffer, AV_PIX_FMT_YUV420P, width, height);
    return HasPicture();
}

void CVideoEncoder::Close() {
    avcodec_free_context(&m_ctx);
    if (m_buffer) av_freep(&m_buffer);
    av_frame_free(&m_picture);
    m_stream = nullptr;
    m_codec = nullptr;
}

// The encoder lets go of each picture it is given before it returns its packets; if a
// reference is still held elsewhere, the picture moves to a buffer of its own, laid out
// the same, rather than be written under that reference.
bool CVideoEncoder::MakePictureWritable() {
    if (av_frame_is_writable(m_picture)) return true;
    // The replacement is sized and laid out exactly like the original, so the scaler can write
    // into it unchanged.
    const int size = LayOut(m_picture, nullptr, AV_PIX_FMT_YUV420P, m_picture->width, m_picture->height);
    AVBufferRef* fresh = size > 0 ? av_buffer_allocz(size) : nullptr;
    if (!fresh) return false;
    // The old reference is dropped, not freed: its data still belongs to m_buffer or to the other
    // holder.
    av_buffer_unref(&m_picture->buf[0]);
    m_picture->buf[0] = fresh;
    LayOut(m_picture, fresh->data, AV_PIX_FMT_YUV420P, m_picture->width, m_picture->height);
    LogFile("CSaveVideoFileThread::HandlefFrame1", "picture still referenced: a new buffer");
    return true;
}

CVideoEncoder::PictureOutcome CVideoEncoder::Encode(const AVFrame* captured, CCropScaler& scaler, int64_t time,
                                                    AVRational inTimeBase, CPacketSink& sink) {
    if (!IsOpen() || !m_picture || time < 0 || inTimeBase.den <= 0) return PictureOutcome::kRefused;
    if (!MakePictureWritable()) return PictureOutcome::kRefused;
    if (!scaler.Convert(captured, m_picture)) return PictureOutcome::kWrongSize;
    // pts counts pictures in the codec time base of 1/frameRate; the real capture time travels in
    // m_times instead.
    m_picture->pts = m_frameCount++;
    m_times.push_back(av_rescale_q(time, inTimeBase, m_stream->time_base));
    int ret = avcodec_send_frame(m_ctx, m_picture);
    if (ret < 0) {
        // The time is removed again so the deque stays one entry per picture the codec actually
        // holds.
        m_times.pop_back();
        LogFile("CSaveVideoFileThread::HandlefFrame1", "[ret]%d error", ret);
        return PictureOutcome::kRefused;
    }
    return ReceivePackets(sink) ? PictureOutcome::kEncoded : PictureOutcome::kRefused;
}

// With no B-frames the encoder gives the pictures back in the order they went in, so
// each packet takes the oldest stream time still waiting.
bool CVideoEncoder::ReceivePackets(CPacketSink& sink) {
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return false;
    bool ok = true;
    // Receiving repeats until the codec wants more input or is drained. A packet with no waiting
    // time is discarded rather than written with a made-up time.
    while (avcodec_receive_packet(m_ctx, pkt) == 0) {
        if (m_times.empty()) {
            av_packet_unref(pkt);
            continue;
        }
        pkt->pts = pkt->dts = m_times.front();
        m_times.pop_front();
        // Example: 30 fps into a stream time base of 1/90000 gives a duration of 3000.
        pkt->duration = av_rescale_q(1, m_ctx->time_base, m_stream->time_base);
        pkt->stream_index = m_stream->index;
        // A failed write does not stop the loop; the remaining packets are still taken from the
        // codec, and the failure is reported at the end.
        ok = sink.WritePacket(pkt) && ok;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    return ok;
}

void CVideoEncoder::Drain(CPacketSink& sink) {
    if (!IsOpen()) return;
    // A null frame puts the codec into flush mode, and the loop then empties it; any time left
    // over afterwards is discarded.
    if (avcodec_send_frame(m_ctx, nullptr) == 0) ReceivePackets(sink);
    m_times.clear();
}
