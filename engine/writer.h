// The file writer of one recording: pictures and sound frames in, MP4 (H.264 + AAC),
// FLV (H.264 + MP3) or sound-only MP3 files out, split into numbered parts on demand.
//
// The writer has no thread. The capture threads call HandlefFrame1 and paToL; the
// controller opens, splits and closes files on the UI thread after it has set
// m_ReSt to 2 and waited for the capture threads to leave the writer. As a second
// guard, frames are accepted only while a file is fully open: opening and closing
// hold the file lock exclusively, every frame path holds it shared.
//
// Lock order: locks held together are taken in this order, never the other way round:
//   m_packetLock > m_fileLock > the sound path's mix lock > the clock's alignment mutex
//   > a sound queue's lock.
// The output file's lock and the sound path's pending-frame lock are taken under
// the file lock (and the mix lock), never together, and while either is held no lock
// is taken but the logger's. The clock's state-mark lock and the logger's
// are leaves: taken under any of the others, and none is taken while they are held.
// The finisher's lock is taken with none of the writer's held (a closed file is
// handed over after the split's gate and the file lock are let go).
//
// Besides the capture threads, the output file's flush thread puts the file on the
// disk twice a second (PeriodicFlush): it hands what the muxer holds to the file under
// the file lock shared and the output lock, and waits for the disk under none.
//
// The writer is a face over four parts: the capture sources' entry (HandlefFrame1,
// paToL), CVideoEncoder and CSoundPath, which encode, and COutputFile, the one door
// every packet goes through. The writer keeps the file and split gates, the part
// names, the clock and the failure state. Its files:
//   writer.cpp               the face: set-up, the file gate every frame passes, the parts
//   writer_clock.*           first packet, pauses and the first sound alignment
//   writer_video_encoder.*   CVideoEncoder: the H.264 encoder and the picture it encodes
//   writer_sound_path.*      CSoundPath: a sound frame's way to packets (queues, mix, encoder)
//   writer_output_file.*     COutputFile: the container, its header, every packet's write
//   writer_packet_sink.h     the door an encoded packet goes through
//   writer_output_names.*    part names, folders and "videolist.txt"
//   writer_record_file.*     the file under the writer's own handle: flushes, the first failure
//   writer_flush_thread.*    the thread that calls the periodic flush
//   writer_failure.*         why a file could not be opened or written, as the user is told
//   writer_record_name.*     the name of a new recording and its sound codec
//   writer_audio_encoder.*   opening the AAC / MP3 encoder
//   writer_audio_params.h    a capture input's sound format
//   writer_sound_convert.*   one resampler between two sound formats
//   writer_sound_queue.*     one source's queue of samples and its head time
//   writer_sound_mixer.*     mixing two 16-bit sound frames
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <deque>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <vector>

#include "common/record_globals.h"
#include "common/thread_runner.h"
#include "engine/ffmpeg_api.h"
#include "engine/os_record.h"
#include "engine/record_setup.h"
#include "engine/recording_finish.h"
#include "engine/writer_audio_params.h"
#include "engine/writer_clock.h"
#include "engine/writer_failure.h"
#include "engine/writer_input.h"
#include "engine/writer_output_file.h"
#include "engine/writer_sound_path.h"
#include "engine/writer_sound_queue.h"
#include "engine/writer_video_encoder.h"

class CCropScaler;
class CRecordingFinisher;

class CSaveVideoFileThread : public CWriterInput {
public:
    static constexpr int kMixChannels = CSoundPath::kMixChannels;
    static constexpr size_t kWriterPathSize = 512;
    static constexpr int kMixStallLimitMs = CSoundPath::kMixStallLimitMs;
    static constexpr int kMixDriftToleranceMs = CSoundPath::kMixDriftToleranceMs;
    // How long after a file's first packet an MP4 waits for every stream to have one
    // before its header goes to the disk without them.
    static constexpr ULONGLONG kStreamWaitMs = COutputFile::kStreamWaitMs;

    explicit CSaveVideoFileThread(osRecord* owner);
    ~CSaveVideoFileThread();
    CSaveVideoFileThread(const CSaveVideoFileThread&) = delete;
    CSaveVideoFileThread& operator=(const CSaveVideoFileThread&) = delete;

    // --- Set-up, UI thread, before Init ---
    void SetWriterPath(const std::string& path);  // kept, up to 511 bytes
    void SetFrameRate(int32_t fps);
    void SetSplit(bool on);
    // The file to write; with splitting on also the base of the part names.
    void SetOutputName(const std::wstring& path);
    void SetAudioCodecId(AVCodecID id);
    // Where closed files are made whole and listed; null (the default): in coPutFun itself.
    void SetFinisher(CRecordingFinisher* finisher) { m_finisher = finisher; }
    // The sound path's set-up (CSoundPath): a sound capture thread's format.
    void SetAudioChannels(int32_t channels) override { m_sound.SetChannels(channels); }
    void SetAudioInput(int32_t sourceType, const AudioInputParams& params) override {
        m_sound.SetInput(sourceType, params);
    }
    void SetInputSampleRate(int32_t sourceType, int32_t rate) override { m_sound.SetInputSampleRate(sourceType, rate); }
    void SetOtherSourceRecorded(int32_t sourceType, bool recorded) override {
        m_sound.SetOtherSourceRecorded(sourceType, recorded);
    }

    // Opens the first file, then the sound converters, for the recording's sources,
    // mode and settings (every part is opened with them); sets bEnd. false when the
    // file could not be opened; the part number is then as it was, for the next attempt.
    bool Init(const RecordSetup& setup);
    void SetVideoUsed(bool on) { m_bVideoUsed = on; }
    void SetAudioUsed(bool on) { m_bAudioUsed = on; }
    // The recording's state changed (start, pause, resume, stop): its moment is kept on
    // the clock (MarkState), so that each packet is judged by the state it was
    // captured in. UI thread.
    void SetRecordState(int32_t state) {
        m_clock.MarkState(state);
        m_ReSt = state;
    }
    // The state the capture sources see while a split holds the gate: no change of the
    // recording's state, so not marked on the clock. UI thread, gate held.
    void SetGateState(int32_t state) { m_ReSt = state; }
    bool ClearStop();
    bool StopHelpers();  // stops the helper runners, sets the stop flag

    // Opens the next output file (a new part when splitting). false on any failure;
    // the writer then accepts no frame until an opening succeeds. Without syncToDisk
    // (a split) the opening does not wait for the disk; the next periodic flush does.
    bool HandleoStream(bool syncToDisk = true);
    // Finishes the current file: drains the encoders, writes the trailer, frees the
    // file's contexts and queues and reports it through OnFileFinished; a write that
    // fails in the drain or the trailer counts as a write failure (WriteFailed). Then
    // the file is made whole (an MP4 made ordinary) and its name appended to
    // "videolist.txt" when it plays: here, or on the finisher's worker when there is
    // one. Does nothing more than free when no file was written; a file that holds no
    // packet is removed, not reported.
    void coPutFun();
    // Gives the open file up: closed without its trailer, deleted with its marker,
    // neither reported nor listed. Nothing when no file is open.
    void DiscardFile();
    // coPutFun in two halves, for a split: ClosePart under the capture gate (with
    // keepHandle the file's last wait for the disk is put off), FinishClosedPart after
    // it (that wait, then the closed file reported and handed to be made whole).
    void ClosePart(bool keepHandle);
    void FinishClosedPart();
    // The next part name from the split base; advances the part number.
    std::wstring NFiNa_SpFi();

    // --- Timing: the writer's clock (writer_clock.h), written by the capture side ---
    CWriterClock& Clock() override { return m_clock; }
    const CWriterClock& Clock() const override { return m_clock; }
    void _wfi_fip_up2(int64_t firstPacketTime) { m_clock._wfi_fip_up2(firstPacketTime); }
    int64_t FirstPacketTime() const { return m_clock.FirstPacketTime(); }
    // Sets the alignment reference and which sources still have to align their first frame.
    void InAli(int64_t pts, SourceSet align) { m_clock.InAli(pts, align); }
    // Zeroes g_llPause_StartTime and the first paused pts of every source.
    void RPaPar() { m_clock.RPaPar(); }
    // Zeroes the accumulated pause, the alignment reference, both need-alignment flags
    // and both pending alignment sample counts (done at a split).
    void ResetAlignment() { m_clock.ResetAlignment(); }
    // Empties both sound queues and the pending-frame list.
    void ClAF() override;
    int QueuedSamples(int32_t sourceType) override { return m_sound.Queue(sourceType).Size(); }

    // --- The input port (writer_input.h): what the capture sources see ---
    int32_t RecordState() const override { return m_ReSt; }
    bool IsInitialised() const override { return bEnd; }
    bool IsPictureReady() const override { return m_bPictureReady; }
    // The controller holds it exclusively at a split (CVistreler::SplitFile).
    std::shared_timed_mutex& SplitGate() override { return m_packetLock; }
    // Set by the screen's source when its device opens, before Init.
    void SetCrop(const RECT& crop) override { g_rRecord2 = crop; }
    RECT Crop() const override { return g_rRecord2; }
    bool HandlefFrame1(const AVFrame* captured, CCropScaler& scaler, int64_t time, AVRational inTimeBase) override;
    void paToL(const AVFrame* frame, int64_t pts, int32_t sourceType, const AVFormatContext* ic,
               int streamIndex) override;

    // --- Read-only views ---
    const std::wstring& CurrentFile() const { return m_of; }
    bool IsFileOpen() const { return m_bOpen; }
    const AVCodecContext* VideoCodecContext() const { return m_video.Context(); }
    const AVCodecContext* AudioCodecContext() const { return m_sound.Context(); }
    int AudioChannels() const { return m_sound.Channels(); }
    CSoundQueue& SoundQueue(int32_t sourceType) { return m_sound.Queue(sourceType); }
    // Why the last opening failed (kNone when it did not).
    WriteFailure OpenFailure() const { return m_openFailure; }
    // The first write into the current file that failed; from then on the writer
    // takes no more frames (the recording must end). Any thread.
    WriteFailure WriteFailed() const { return m_writeFailure.load(); }
    // The screen delivered pictures of another size than the recorded area was set up
    // for (the picture is lost from then on). Any thread.
    bool PictureSizeChanged() const { return m_pictureSizeChanged.load(); }

    // Flush thread (and tests): what the muxer and the file layer hold goes to the disk.
    void PeriodicFlush();

private:
    bool OpenOutput(const SettingRecord& settings, bool syncToDisk);
    bool OpenVideoStream(const SettingRecord& settings);
    void ReleaseOutput(bool keepHandle = false);
    std::wstring ChooseFileName();
    void FinishClosedFile(const ClosedFile& closed);
    void RemoveEmptyFile();
    void NoteCloseFailure();
    void NoteWriteFailure(WriteFailure failure);

    osRecord* m_owner;
    char m_path[kWriterPathSize] = {};
    int32_t m_frameRate = 15;

    // Written only: kept as the recorder sets them.
    CThreadRunner m_helpers[3];  // never started; stopped with StopHelpers
    bool m_bStop = false;
    bool m_bVideoUsed = true;
    bool m_bAudioUsed = false;

    // The H.264 encoder, its stream and the picture the capture thread's crop goes into.
    CVideoEncoder m_video;

    AVCodecID m_audioCodecId = AV_CODEC_ID_AAC;
    RecordSetup m_setup;  // the recording's: its sources, mode and settings
    std::wstring m_of;

    // First packet, pauses and the alignment record, with their own lock.
    CWriterClock m_clock;
    // The one door of every packet: the container, the file, the flush thread.
    COutputFile m_output{m_owner, [this](WriteFailure failure) { NoteWriteFailure(failure); }};
    // The sound from its frames to packets: queues, the mix, resamplers, the encoder.
    CSoundPath m_sound{m_clock, m_output};

    // The file gate: held exclusively while a part opens and closes, shared by every
    // frame and the periodic flush.
    std::shared_mutex m_fileLock;
    std::atomic<bool> m_bOpen{false};
    std::atomic<bool> m_bPictureReady{false};
    CRecordingFinisher* m_finisher = nullptr;
    bool m_bSplit = false;
    int32_t m_EndNum = 1;
    std::wstring m_SpFi_SPa;

    // The part just closed, and what went wrong with files.
    HANDLE m_closedHandle = nullptr;  // the closed part's, until FinishClosedPart
    ClosedFile m_closedPart;          // closed by ClosePart, not yet reported
    WriteFailure m_openFailure = WriteFailure::kNone;
    std::atomic<WriteFailure> m_writeFailure{WriteFailure::kNone};
    std::atomic<bool> m_pictureSizeChanged{false};

    // What the capture sources see (the input port).
    std::atomic<int32_t> m_ReSt{_StopState};
    std::atomic<bool> bEnd{false};
    RECT g_rRecord2{};                     // crop of the captured picture, set when the screen input opens
    std::shared_timed_mutex m_packetLock;  // the split gate
};
