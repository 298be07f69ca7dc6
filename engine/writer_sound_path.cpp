// The writer's sound path: set-up, the encoder of each file, and every sound frame's
// way from the capture thread to packets: conversion, queues, alignment, the mix,
// cutting into encoder frames, encoding.
#include "engine/writer_sound_path.h"

#include "common/logger.h"
#include "engine/writer_audio_encoder.h"
#include "engine/writer_output_file.h"
#include "engine/writer_sound_mixer.h"

namespace {
const char* const kWhere = "CSaveVideoFileThread::paToL";
const char* const kOpen = "CSaveVideoFileThread::HandleoStream";
constexpr int kFallbackFrameSize = 1024;
}  // namespace

CSoundPath::CSoundPath(CWriterClock& clock, CPacketSink& sink)
    : m_clock(clock), m_sink(sink), m_dMFrInf{kMixChannels, AV_SAMPLE_FMT_S16, kMixSampleRate, AV_CH_LAYOUT_STEREO} {}

void CSoundPath::SetChannels(int32_t channels) {
    if (channels > 0) m_nChannels = channels;
}

void CSoundPath::SetInput(int32_t sourceType, const AudioInputParams& params) {
    (sourceType == kSourceMicrophone ? m_Frame2 : m_Frame1) = params;
}

void CSoundPath::SetInputSampleRate(int32_t sourceType, int32_t rate) {
    (sourceType == kSourceMicrophone ? m_Frame2 : m_Frame1).in_sample_rate = rate;
}

void CSoundPath::SetOtherSourceRecorded(int32_t sourceType, bool recorded) {
    (sourceType == kSourceMicrophone ? m_bConAudio2Var : m_bConAudioVar) = recorded;
}

bool CSoundPath::Open(AVFormatContext* oc, AVCodecID codecId, SourceSet sources, int64_t bitRate) {
    m_sources = sources;
    const int rate = TwoSources()
                         ? kMixSampleRate
                         : (sources.Has(kSourceSystemSound) ? m_Frame1.in_sample_rate : m_Frame2.in_sample_rate);
    if (!acoHandle(oc, &m_aCtx, &m_aCodec, codecId, m_nChannels, rate, bitRate)) {
        LogBoth(kOpen, "!acoHandle error");
        return false;
    }
    m_encFormat = {m_aCtx->ch_layout.nb_channels, m_aCtx->sample_fmt, m_aCtx->sample_rate, 0};
    m_lastAudioFramePts = AV_NOPTS_VALUE;
    return cnStream(oc, &m_stream, m_aCtx, m_aCtx->sample_rate);
}

bool CSoundPath::AllocQueues(SourceSet sources) {
    m_sources = sources;
    const int queueChannels = TwoSources() ? kMixChannels : m_nChannels;
    return m_micQueue.Alloc(queueChannels) && m_sysQueue.Alloc(queueChannels);
}

void CSoundPath::Close(bool log) {
    avcodec_free_context(&m_aCtx);
    m_stream = nullptr;
    const int leftSys = m_sysQueue.Free();
    const int leftMic = m_micQueue.Free();
    if (log && (leftSys || leftMic))
        LogFile("CSaveVideoFileThread::coPutFun", "[len_sys]%d [len_mic]%d left in Fifo", leftSys, leftMic);
    ClearPending(log);
}

void CSoundPath::Clear() {
    std::lock_guard<std::mutex> mix(m_mixMutex);
    m_sysQueue.Clear();
    m_micQueue.Clear();
    ClearPending(false);
    // Both sources take their first alignment again before they are mixed.
    m_mixTail[0] = m_mixTail[1] = MixTail{};
}

void CSoundPath::ClearPending(bool log) {
    std::lock_guard<std::mutex> guard(m_pendingMutex);
    for (PendingFrame& entry : m_onFrMiAuLi) {
        if (log) LogFile("CSaveVideoFileThread::coPutFun", "[pending frame]%d samples", entry.frame->nb_samples);
        av_frame_free(&entry.frame);
    }
    m_onFrMiAuLi.clear();
}

bool CSoundPath::PopPending(PendingFrame* out) {
    std::lock_guard<std::mutex> guard(m_pendingMutex);
    if (m_onFrMiAuLi.empty()) return false;
    *out = m_onFrMiAuLi.front();
    m_onFrMiAuLi.pop_front();
    return true;
}

AudioFormat CSoundPath::QueueFormat(int32_t sourceType) const {
    if (TwoSources()) return m_dMFrInf;
    const AudioInputParams& p = sourceType == kSourceMicrophone ? m_Frame2 : m_Frame1;
    return {m_nChannels, AV_SAMPLE_FMT_S16, p.in_sample_rate, 0};
}

bool CSoundPath::CreateConverters() {
    if (!m_aCtx) return false;
    if (TwoSources()) {
        m_swr1.Open(InputFormat(m_Frame1), m_dMFrInf);
        m_bConAudioVar = true;
        m_swr2.Open(InputFormat(m_Frame2), m_dMFrInf);
        m_bConAudio2Var = true;
        return m_swr3.Open(m_dMFrInf, m_encFormat) && m_swr1.IsOpen() && m_swr2.IsOpen();
    }
    const int32_t type = m_sources.Has(kSourceSystemSound) ? kSourceSystemSound : kSourceMicrophone;
    const AudioInputParams& params = type == kSourceMicrophone ? m_Frame2 : m_Frame1;
    CResampler& toQueue = type == kSourceMicrophone ? m_swr2 : m_swr1;
    const AudioFormat queue = QueueFormat(type);
    // A source that is not already packed 16-bit of the queue's channels is converted
    // on its way in, at its own rate.
    if (InputFormat(params) != queue && !toQueue.Open(InputFormat(params), queue)) return false;
    return m_swr3.Open(queue, m_encFormat);
}

void CSoundPath::Frame(const AVFrame* frame, int64_t pts, int32_t sourceType, AVRational tb) {
    if (!IsOpen()) return;
    if (TwoSources()) {
        if (sourceType == kSourceSystemSound || sourceType == kSourceMicrophone)
            FrameForMix(sourceType, frame, pts, tb);
        return;
    }
    if ((sourceType == kSourceSystemSound || sourceType == kSourceMicrophone) && m_sources.Has(sourceType))
        SingleSourceFrame(frame, pts, tb, sourceType);
}

void CSoundPath::SingleSourceFrame(const AVFrame* frame, int64_t pts, AVRational tb, int32_t sourceType) {
    CSoundQueue& queue = Queue(sourceType);
    CResampler& toQueue = sourceType == kSourceMicrophone ? m_swr2 : m_swr1;
    const AudioFormat format = QueueFormat(sourceType);
    // The first frame after the reference (a file's first packet, or a resume) is
    // aligned to it like each of two sources: the queue's head then stands at the
    // reference, and sound captured before it (while paused, or before the first
    // picture) does not push the whole track late.
    m_clock.TakeFirstAlignment(sourceType, true, &pts, format.sampleRate, tb);
    pts = m_clock.RelativePts(pts);
    int before;
    if (FrameFormat(frame) == format) {
        before = queue.Write(frame);
    } else {
        AVFrame* converted = toQueue.Convert(frame);
        before = converted ? queue.Write(converted) : -1;
        av_frame_free(&converted);
    }
    if (before < 0) {
        LogFile(kWhere, "[type]%d frame not queued", sourceType);
        return;
    }
    // Padded, or cut down to what follows the reference: the queue starts there (while
    // the cut is still short of it, the queue stays empty).
    if (m_clock.AlignQueue(sourceType, queue, &pts)) before = 0;
    const int frameSize = m_aCtx->frame_size > 0 ? m_aCtx->frame_size : kFallbackFrameSize;
    int64_t head = HeaTimInAFi(queue.Size(), pts, before, m_lastSoundTime, frameSize, format.sampleRate, tb);
    if (head == kNoHeadTime) return;
    CutQueue(queue, head, format.sampleRate, tb);
    EncodePending(tb);
}

// Both sources of a mix run the same path under the mix lock: converted into the
// mixing format, placed on the capture clock by their timestamps, queued, and mixed
// as far as both queues reach. The microphone's queue gives the mixed frames their
// times. After the first frame's alignment the queue's head stands at the reference.
void CSoundPath::FrameForMix(int32_t sourceType, const AVFrame* frame, int64_t pts, AVRational tb) {
    const bool mic = sourceType == kSourceMicrophone;
    if (!(mic ? m_bConAudio2Var : m_bConAudioVar)) {
        LogBoth(kWhere, mic ? "!m_bConAudio2Var error." : "!m_bConAudioVar error.");
        return;
    }
    std::lock_guard<std::mutex> mix(m_mixMutex);
    const bool first = m_clock.TakeFirstAlignment(sourceType, false, &pts, kMixSampleRate, tb);
    AVFrame* converted = (mic ? m_swr2 : m_swr1).Convert(frame);
    if (!converted) return;
    QueueForMix(sourceType, converted, pts, first, tb);
    av_frame_free(&converted);
    MixQueued(tb);
}

namespace {

const char* MixSourceName(int32_t sourceType) {
    return sourceType == kSourceMicrophone ? "microphone" : "system sound";
}

int64_t MixSamples(int ms) { return static_cast<int64_t>(CSoundPath::kMixSampleRate) * ms / 1000; }

// No gap or overlap is filled with more than this at once (a timestamp that jumps
// by hours is not hours of silence in memory).
constexpr int kMaxFillMs = 10000;

}  // namespace

// One converted frame of sourceType at pts (capture time; the reference for the first
// frame after it). A source whose samples fall short of its timestamps (it runs slow,
// or lost a buffer) is padded with silence, one whose samples run ahead is cut back,
// whenever the difference passes the tolerance: each queue's samples stay where the
// capture clock, which the picture is stamped with, puts them. Mix lock held.
void CSoundPath::QueueForMix(int32_t sourceType, const AVFrame* frame, int64_t pts, bool first, AVRational tb) {
    CSoundQueue& queue = Queue(sourceType);
    MixTail& tail = MixTailOf(sourceType);
    const int64_t at = SamplesForTime(pts - m_clock.AlignmentReference(), kMixSampleRate, tb);
    int skip = 0;
    if (first || !tail.placed) {
        // The first alignment pads or cuts the queue's head: the tail lies that much
        // further on (or back).
        tail = MixTail{};
        tail.samples = first ? m_clock.PendingAlignment(sourceType) : at;
        tail.placed = true;
    } else {
        if (tail.filled) {
            LogBoth(kWhere, "[%s] delivers again after %lld ms of silence filled in", MixSourceName(sourceType),
                    static_cast<long long>(tail.silence * 1000 / kMixSampleRate));
            tail.filled = false;
        }
        const int64_t gap = at - tail.samples;
        const int64_t tolerance = MixSamples(kMixDriftToleranceMs);
        if (gap > tolerance) {
            const int64_t fill = gap < MixSamples(kMaxFillMs) ? gap : MixSamples(kMaxFillMs);
            if (queue.AppendSilence(fill)) tail.samples += fill;
            LogFile(kWhere, "[%s] %lld samples behind its timestamps: silence put in", MixSourceName(sourceType),
                    static_cast<long long>(gap));
        } else if (gap < -tolerance) {
            skip = -gap < frame->nb_samples ? static_cast<int>(-gap) : frame->nb_samples;
            LogFile(kWhere, "[%s] %lld samples ahead of its timestamps: %d cut", MixSourceName(sourceType),
                    static_cast<long long>(-gap), skip);
        }
    }
    if (queue.Write(frame, skip) < 0) {
        LogFile(kWhere, "[%s] frame not queued", MixSourceName(sourceType));
    } else {
        tail.samples += frame->nb_samples - skip;
    }
    m_clock.AlignQueue(sourceType, queue);
    FillStalledPartner(sourceType, tb);
}

// A partner that lies more than the stall limit behind this source has stopped
// delivering: it is filled with silence up to this source's tail, now and after each
// of this source's frames until it delivers again, so that this source's sound goes
// on into the file and its queue stays short. Mix lock held.
void CSoundPath::FillStalledPartner(int32_t sourceType, AVRational tb) {
    const int32_t partnerType = sourceType == kSourceMicrophone ? kSourceSystemSound : kSourceMicrophone;
    const MixTail& self = MixTailOf(sourceType);
    MixTail& partner = MixTailOf(partnerType);
    if (!partner.filled) {
        const int64_t behind = self.samples - (partner.placed ? partner.samples : 0);
        if (behind <= MixSamples(kMixStallLimitMs)) return;
        if (!partner.placed) {
            // Its first frame never came: it starts at the reference, in silence.
            int64_t reference = m_clock.AlignmentReference();
            m_clock.TakeFirstAlignment(partnerType, false, &reference, kMixSampleRate, tb);
            partner = MixTail{};
            partner.placed = true;
        }
        LogBoth(kWhere, "[%s] %lld ms behind the %s: filled with silence until it delivers again",
                MixSourceName(partnerType), static_cast<long long>(behind * 1000 / kMixSampleRate),
                MixSourceName(sourceType));
        partner.filled = true;
    }
    int64_t fill = self.samples - partner.samples;
    if (fill > MixSamples(kMaxFillMs)) fill = MixSamples(kMaxFillMs);
    if (fill > 0 && Queue(partnerType).AppendSilence(fill)) {
        partner.samples += fill;
        partner.silence += fill;
    }
}

void CSoundPath::CutQueue(CSoundQueue& queue, int64_t head, int sampleRate, AVRational tb) {
    const int frameSize = m_aCtx->frame_size > 0 ? m_aCtx->frame_size : kFallbackFrameSize;
    const int64_t step = av_rescale_q(frameSize, AVRational{1, sampleRate}, tb);
    for (int64_t i = 0;; ++i) {
        AVFrame* frame = queue.ReadFrame(frameSize, sampleRate);
        if (!frame) break;
        const int64_t time = head + i * step;
        m_lastSoundTime = time;
        std::lock_guard<std::mutex> guard(m_pendingMutex);
        m_onFrMiAuLi.push_back({frame, time});
    }
}

void CSoundPath::EncodePending(AVRational tb) {
    PendingFrame entry;
    while (PopPending(&entry)) {
        AVFrame* converted = m_swr3.Convert(entry.frame);
        av_frame_free(&entry.frame);
        if (converted) Encode(&converted, entry.time, tb);
    }
}

// The microphone's queue is cut into encoder frames, timed from where its tail lies
// on the clock, and each of them is mixed with as much system sound and encoded, for
// as long as the system sound queue holds a frame's worth. Mix lock held.
void CSoundPath::MixQueued(AVRational tb) {
    const int frameSize = m_aCtx->frame_size > 0 ? m_aCtx->frame_size : kFallbackFrameSize;
    const MixTail& mic = MixTailOf(kSourceMicrophone);
    if (mic.placed) {
        const int queued = m_micQueue.Size();
        const int64_t tailTime = m_clock.RelativePts(m_clock.AlignmentReference()) +
                                 av_rescale_q(mic.samples, AVRational{1, kMixSampleRate}, tb);
        const int64_t head = HeaTimInAFi(queued, tailTime, queued, m_lastSoundTime, frameSize, kMixSampleRate, tb);
        if (head != kNoHeadTime) CutQueue(m_micQueue, head, kMixSampleRate, tb);
    }

    PendingFrame entry;
    while (m_sysQueue.Size() >= frameSize && PopPending(&entry)) {
        AVFrame* sys = m_sysQueue.ReadFrame(frameSize, kMixSampleRate);
        AVFrame* mixed = sys ? AllocAudioFrame(m_dMFrInf, frameSize) : nullptr;
        if (mixed) {
            const uint8_t* const sources[2] = {sys->data[0], entry.frame->data[0]};
            mix_audio_s16(sources, mixed->data[0], 2, frameSize * kMixChannels * 2);
        }
        av_frame_free(&sys);
        av_frame_free(&entry.frame);
        if (!mixed) return;  // the system sound queue was cleared meanwhile
        AVFrame* converted = m_swr3.Convert(mixed);
        av_frame_free(&mixed);
        if (converted) Encode(&converted, entry.time, tb);
    }
}

// Encodes one frame of the encoder's format at `time` of inTimeBase and frees it.
// The encoder's own timestamps (which carry its delay) go to the stream; times that
// would not move forward are pushed on by one unit.
void CSoundPath::Encode(AVFrame** frame, int64_t time, AVRational inTimeBase) {
    const char* where = "CSaveVideoFileThread::HandlefFrame2";
    if (!IsOpen() || !*frame) {
        av_frame_free(frame);
        return;
    }
    if ((*frame)->nb_samples != m_aCtx->frame_size) {
        // Only a last frame may be short; one in the middle would end the stream.
        LogFile(where, "[nb_samples]%d [frame_size]%d dropped", (*frame)->nb_samples, m_aCtx->frame_size);
        av_frame_free(frame);
        return;
    }
    int64_t pts = av_rescale_q(time, inTimeBase, m_aCtx->time_base);
    if (m_lastAudioFramePts != AV_NOPTS_VALUE && pts <= m_lastAudioFramePts) pts = m_lastAudioFramePts + 1;
    m_lastAudioFramePts = pts;
    (*frame)->pts = pts;
    int ret = avcodec_send_frame(m_aCtx, *frame);
    av_frame_free(frame);
    if (ret < 0) {
        LogBoth(where, "[ret]%d error", ret);
        return;
    }
    ReceivePackets();
}

bool CSoundPath::ReceivePackets() {
    AVPacket* pkt = av_packet_alloc();
    if (!pkt) return false;
    bool ok = true;
    while (avcodec_receive_packet(m_aCtx, pkt) == 0) {
        av_packet_rescale_ts(pkt, m_aCtx->time_base, m_stream->time_base);
        pkt->stream_index = m_stream->index;
        ok = m_sink.WritePacket(pkt) && ok;
        av_packet_unref(pkt);
    }
    av_packet_free(&pkt);
    return ok;
}

void CSoundPath::Drain() {
    if (!IsOpen()) return;
    if (avcodec_send_frame(m_aCtx, nullptr) == 0) ReceivePackets();
}
