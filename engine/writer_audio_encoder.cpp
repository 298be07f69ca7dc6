/*
 * Turns an audio bitrate typed as text into bits per second and opens an audio encoder for an
 * output container. ParseAudioBitrate falls back to the default for text that is not a number in
 * the allowed range. acoHandle checks its numbers, finds the encoder and fills a context with the
 * default layout for the channel count, a sample format from ChooseSampleFormat, the bitrate and a
 * time base of one sample. It hands the opened context to the caller only on success.
 */
#include "engine/writer_audio_encoder.h"

#include <sstream>

#include "common/logger.h"
#include "common/text_convert.h"

namespace {

AVSampleFormat ChooseSampleFormat(const AVCodec* codec, AVCodecID codecId) {
    const AVSampleFormat* formats = codec->sample_fmts;
    if (!formats || formats[0] == AV_SAMPLE_FMT_NONE) return AV_SAMPLE_FMT_S16;
    // For MP3 the choice is the last of the encoder's first three formats: a list of four gives
    // formats[2], a list of two gives formats[1].
    if (codecId != AV_CODEC_ID_MP3) return formats[0];
    int n = 0;
    while (formats[n] != AV_SAMPLE_FMT_NONE && n < 3) ++n;
    return formats[n - 1];
}

}  // namespace

int64_t ParseAudioBitrate(const std::wstring& text) {
    std::wistringstream in(text);
    int32_t value = 0;
    if (!(in >> value) || value < kLowestAudioBitrate || value > kHighestAudioBitrate) {
        LogBoth("CSaveVideoFileThread::HandleoStream", "[ABitrate]%s unusable: %d is used", WideToUtf8(text).c_str(),
                kDefaultAudioBitrate);
        value = kDefaultAudioBitrate;
    }
    // The value counts units of 1024 bits, so "128" becomes 131072.
    return static_cast<int64_t>(value) * 1024;
}

bool acoHandle(AVFormatContext* oc, AVCodecContext** ctx, const AVCodec** codec, AVCodecID codecId, int channels,
               int sampleRate, int64_t bitRate) {
    const char* where = "CSaveVideoFileThread::acoHandle";
    if (channels <= 0 || sampleRate <= 0 || bitRate <= 0) {
        LogBoth(where, "[channels]%d [sample_rate]%d [bit_rate]%lld error", channels, sampleRate,
                static_cast<long long>(bitRate));
        return false;
    }
    *codec = avcodec_find_encoder(codecId);
    if (!*codec) {
        LogBoth(where, "!*aCodec error");
        return false;
    }
    AVCodecContext* c = avcodec_alloc_context3(*codec);
    if (!c) return false;
    av_channel_layout_default(&c->ch_layout, channels);
    c->sample_fmt = ChooseSampleFormat(*codec, codecId);
    c->bit_rate = bitRate;
    c->time_base = AVRational{1, sampleRate};
    c->sample_rate = sampleRate;
    if (codecId == AV_CODEC_ID_MP3 || codecId == AV_CODEC_ID_AAC) c->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
    // Containers that keep codec headers globally need the encoder to put them in extradata.
    if (oc->oformat->flags & AVFMT_GLOBALHEADER) c->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    int ret = avcodec_open2(c, *codec, nullptr);
    if (ret < 0) {
        LogBoth(where, "[ret]%d error", ret);
        // On failure the context is freed and *ctx is left untouched, though *codec already points
        // at the encoder.
        avcodec_free_context(&c);
        return false;
    }
    *ctx = c;
    return true;
}
