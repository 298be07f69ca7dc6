// The writer's sound path: from a sound frame to encoded packets in one line. One
// source's frames are converted into its queue; two sources' are converted into the
// mixing format, placed on the capture clock, queued and mixed as far as both queues
// reach. The queue (or the mix) is cut into encoder frames, converted for the AAC / MP3
// encoder and encoded; the packets go through the packet door.
//
// Threads and locks: set up on the UI thread before a file opens; opened, drained and
// closed by the writer under its file lock held exclusively; fed by the sound capture
// threads under it held shared. The mix lock (m_mixMutex) makes a two-source mix one
// thread at a time; the pending-frame lock (m_pendingMutex) is taken under it and the
// file lock, and while it is held no lock is taken but the logger's.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

#include "engine/ffmpeg_api.h"
#include "engine/source_set.h"
#include "engine/writer_audio_params.h"
#include "engine/writer_clock.h"
#include "engine/writer_input.h"
#include "engine/writer_packet_sink.h"
#include "engine/writer_sound_convert.h"
#include "engine/writer_sound_queue.h"

class CSoundPath {
public:
    static constexpr int kMixSampleRate = CWriterInput::kMixSampleRate;  // the rate of a two-source mix
    static constexpr int kMixChannels = 2;
    // A source of a two-source mix that lies this far behind its partner has stalled:
    // it is filled with silence from then on, until it delivers again.
    static constexpr int kMixStallLimitMs = 1000;
    // A source of a two-source mix whose frames lie further than this from where its
    // samples so far put them is padded with silence or cut back to its timestamps.
    static constexpr int kMixDriftToleranceMs = 40;

    // clock: the writer's, for the sound's alignment and relative times; sink: where
    // the encoded packets go.
    CSoundPath(CWriterClock& clock, CPacketSink& sink);
    ~CSoundPath() { Close(false); }
    CSoundPath(const CSoundPath&) = delete;
    CSoundPath& operator=(const CSoundPath&) = delete;

    // --- Set-up, before a file opens ---
    // A sound capture thread's device channel count; ignored unless positive.
    void SetChannels(int32_t channels);
    int Channels() const { return m_nChannels; }
    // sourceType kSourceSystemSound or kSourceMicrophone.
    void SetInput(int32_t sourceType, const AudioInputParams& params);
    void SetInputSampleRate(int32_t sourceType, int32_t rate);
    // The other sound source is recorded too: this source's frames go through its
    // converter into the mixing format (m_bConAudioVar / m_bConAudio2Var).
    void SetOtherSourceRecorded(int32_t sourceType, bool recorded);

    // --- Per file, under the writer's file lock held exclusively ---
    // Opens the encoder for the sources read and adds its stream to oc; false (logged)
    // when it does not open.
    bool Open(AVFormatContext* oc, AVCodecID codecId, SourceSet sources, int64_t bitRate);
    // The sound converters of the open encoder; false when a source's sound cannot be
    // converted for it.
    bool CreateConverters();
    // Both queues in the queue format, for a file (also one without sound).
    bool AllocQueues(SourceSet sources);
    // The next file's sound starts its times anew.
    void RestartTimes() { m_lastSoundTime = 0; }
    bool IsOpen() const { return m_aCtx && m_stream; }
    const AVCodecContext* Context() const { return m_aCtx; }
    // What the encoder still holds goes to the sink.
    void Drain();
    // Frees the encoder, the queues (logging what was left when `log`) and the pending frames.
    void Close(bool log);

    // --- Sound capture threads, under the file lock held shared ---
    // One decoded frame of sourceType at pts of tb; the frame stays the caller's.
    void Frame(const AVFrame* frame, int64_t pts, int32_t sourceType, AVRational tb);
    // Empties both queues and the pending frames; both sources align again before they are mixed.
    void Clear();
    CSoundQueue& Queue(int32_t sourceType) { return sourceType == kSourceMicrophone ? m_micQueue : m_sysQueue; }

private:
    struct PendingFrame {
        AVFrame* frame;
        int64_t time;  // input time base
    };
    // Where each source of a mix stands; mix lock held.
    struct MixTail {
        int64_t samples = 0;  // where the queue's tail lies, in samples from the alignment reference
        bool placed = false;  // the source's first frame after the reference is in
        bool filled = false;  // being filled with silence: its partner went on without it
        int64_t silence = 0;  // samples of silence filled since then
    };

    bool TwoSources() const { return m_sources.HasBothSounds(); }
    AudioFormat QueueFormat(int32_t sourceType) const;
    void SingleSourceFrame(const AVFrame* frame, int64_t pts, AVRational tb, int32_t sourceType);
    void FrameForMix(int32_t sourceType, const AVFrame* frame, int64_t pts, AVRational tb);
    MixTail& MixTailOf(int32_t sourceType) { return m_mixTail[sourceType == kSourceMicrophone ? 1 : 0]; }
    void QueueForMix(int32_t sourceType, const AVFrame* frame, int64_t pts, bool first, AVRational tb);
    void FillStalledPartner(int32_t sourceType, AVRational tb);
    void MixQueued(AVRational tb);
    void CutQueue(CSoundQueue& queue, int64_t head, int sampleRate, AVRational tb);
    bool PopPending(PendingFrame* out);
    void EncodePending(AVRational tb);
    void ClearPending(bool log);
    void Encode(AVFrame** frame, int64_t time, AVRational inTimeBase);
    bool ReceivePackets();

    CWriterClock& m_clock;
    CPacketSink& m_sink;
    SourceSet m_sources;  // of the open file
    int32_t m_nChannels = 2;
    AudioInputParams m_Frame1;  // system sound input
    AudioInputParams m_Frame2;  // microphone input
    bool m_bConAudioVar = false;
    bool m_bConAudio2Var = false;

    AVCodecContext* m_aCtx = nullptr;
    const AVCodec* m_aCodec = nullptr;
    AVStream* m_stream = nullptr;
    AudioFormat m_dMFrInf;                         // mixing format
    AudioFormat m_encFormat;                       // the opened encoder's format
    CResampler m_swr1;                             // system sound -> mixing format (or queue format alone)
    CResampler m_swr2;                             // microphone -> mixing format (or queue format alone)
    CResampler m_swr3;                             // queue or mix -> encoder
    int64_t m_lastAudioFramePts = AV_NOPTS_VALUE;  // encoder time base
    int64_t m_lastSoundTime = 0;                   // the last encoder frame's time, input time base

    CSoundQueue m_sysQueue;
    CSoundQueue m_micQueue;
    std::mutex m_pendingMutex;
    std::deque<PendingFrame> m_onFrMiAuLi;
    std::mutex m_mixMutex;
    MixTail m_mixTail[2];  // system sound, microphone
};
