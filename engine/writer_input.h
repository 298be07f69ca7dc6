// The file writer's input port: all that a capture source sees of the writer. Whether
// it takes a packet now (the recording's state, the file and picture ready), the shared
// side of the split gate, the writer's clock, the sound input's format, the picture
// area, and the two doors a picture and a sound frame come in by. The capture files
// include this, not the writer.
#pragma once

#include <windows.h>

#include <cstdint>
#include <shared_mutex>

#include "engine/ffmpeg_api.h"
#include "engine/writer_audio_params.h"
#include "engine/writer_clock.h"

class CCropScaler;

class CWriterInput {
public:
    // The rate of a two-source mix, which each sound source converts to.
    static constexpr int kMixSampleRate = 44100;  // g_oSample

    // --- Whether a packet is taken now; any thread ---
    // The recording's state as the capture sources see it (m_ReSt): _RecordingState,
    // _PauseState or _StopState (also while a split swaps the file).
    virtual int32_t RecordState() const = 0;
    // The writer opened its first file (bEnd): sound-only packets wait for it.
    virtual bool IsInitialised() const = 0;
    // A file is open and its picture buffer exists (outside sound-only mode the
    // capture sources drop their packets otherwise).
    virtual bool IsPictureReady() const = 0;
    // Held shared by a capture thread from its drop test until its packet is in the
    // writer; a split holds it exclusively while it swaps the file and resets the
    // timing, so no packet passes the test under one file and lands in the next.
    virtual std::shared_timed_mutex& SplitGate() = 0;

    // --- Timing: the writer's clock (writer_clock.h) ---
    virtual CWriterClock& Clock() = 0;
    virtual const CWriterClock& Clock() const = 0;
    // pts - first-packet time - accumulated pause.
    int64_t RelativePts(int64_t pts) const { return Clock().RelativePts(pts); }

    // --- A sound source's format, set when its device opens ---
    // The device's channel count; ignored unless positive.
    virtual void SetAudioChannels(int32_t channels) = 0;
    // sourceType kSourceSystemSound or kSourceMicrophone.
    virtual void SetAudioInput(int32_t sourceType, const AudioInputParams& params) = 0;
    virtual void SetInputSampleRate(int32_t sourceType, int32_t rate) = 0;
    // The other sound source is recorded too: this source's frames are mixed.
    virtual void SetOtherSourceRecorded(int32_t sourceType, bool recorded) = 0;
    // Samples waiting in the queue of kSourceSystemSound or kSourceMicrophone.
    virtual int QueuedSamples(int32_t sourceType) = 0;
    // Empties both sound queues (a pause's start).
    virtual void ClAF() = 0;

    // --- The picture area: the crop of the captured picture (g_rRecord2), set when the
    // screen's device opens ---
    virtual void SetCrop(const RECT& crop) = 0;
    virtual RECT Crop() const = 0;

    // --- Frames, capture threads ---
    // One captured picture: scaler converts its crop straight into the writer's
    // picture, which is encoded at `time` (see RelativePts) of inTimeBase. false when
    // the frame was refused or could not be written. Screen thread.
    virtual bool HandlefFrame1(const AVFrame* captured, CCropScaler& scaler, int64_t time, AVRational inTimeBase) = 0;
    // One decoded sound frame of sourceType, pts in the time base of ic's stream
    // streamIndex. The frame stays the caller's.
    virtual void paToL(const AVFrame* frame, int64_t pts, int32_t sourceType, const AVFormatContext* ic,
                       int streamIndex) = 0;

protected:
    ~CWriterInput() = default;
};
