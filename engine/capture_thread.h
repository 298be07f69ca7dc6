// One capture source of a recording (screen, camera, system sound or microphone):
// reads its DirectShow device through FFmpeg, decodes each packet and hands pictures
// and sound to the file writer, or camera frames to the preview.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "common/thread_runner.h"
#include "engine/capture_crop_scaler.h"
#include "engine/capture_input_graph.h"
#include "engine/ffmpeg_api.h"
#include "engine/os_record.h"
#include "engine/record_setup.h"
#include "engine/writer_audio_params.h"
#include "engine/writer_input.h"

class CPacketRules;

class CGetVideoThread : public SiThO {
public:
    // type: the source bit (kSourceScreen, kSourceCamera, kSourceSystemSound,
    // kSourceMicrophone).
    CGetVideoThread(osRecord* owner, int32_t type);
    ~CGetVideoThread();
    CGetVideoThread(const CGetVideoThread&) = delete;
    CGetVideoThread& operator=(const CGetVideoThread&) = delete;

    void SetWriter(CWriterInput* writer) { m_svF = writer; }
    // The area the screen device covers, in desktop pixels.
    void SetRecordRect(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The recording's mode (a UserSelMode), for a camera whose loop runs before the
    // recording is opened; any thread.
    void SetMode(int32_t mode) { m_mode = mode; }

    // Opens the source's device (its name in UTF-8; an empty name opens nothing) and
    // hands its format to the writer, as the recording's setup says (its sources, mode,
    // area and settings). UI thread or the recorder's opening worker, while the loop is
    // not running. On failure nothing stays open and OpenError tells FFmpeg's error.
    bool init(const std::string& device, const RecordSetup& setup);
    void Start();
    // Ends the loop (the runner waits a bounded time); the loop releases the input.
    void Stop();
    // Closes the device and frees the decoders; UI thread, loop not running.
    void ReleaseInput();

    DWORD _Do(CThreadRunner* runner) override;

    int32_t Type() const { return m_type; }
    // FFmpeg's error of the device's last failed opening; 0 when it opened.
    int OpenError() const { return m_openError; }
    bool IsRunning() const { return m_runner.IsRunning(); }
    bool IsInputOpen() const { return m_iFC != nullptr; }
    // The device is read through the thread's own graph: its samples are handed on
    // uncopied and the loop waits for them.
    bool ReadsThroughOwnGraph() const { return m_graphInput != nullptr; }
    // m_bPr: set while a packet that passed the drop test is on its way to the writer.
    bool IsBusy() const { return m_bPr; }
    const AudioInputParams& SoundParams() const { return m_audioParams; }
    // Since the loop last started: packets read from the device, and those that passed
    // the drop tests and were decoded for the writer (or the preview).
    int64_t PacketsRead() const { return m_packetsRead; }
    int64_t PacketsHandedOn() const { return m_packetsHandedOn; }

    // m_cnTN of a source type.
    static const char* SourceName(int32_t type);

private:
    bool OpenVideoInput(const std::string& name);
    bool OpenDevice(DeviceKind kind, const std::string& name);
    int ReadPacket(AVPacket* pkt);
    bool SetUpScreenCrop();
    bool SetUpPictureConversion();
    bool OpenSoundInput(const std::string& name);
    void HandSoundFormatToWriter();
    // Recording, and the file's first-packet time not set yet: a sound source that
    // does not set it waits for the one that does rather than drop what it read.
    void AwaitFirstPacketTime(CThreadRunner* runner, const CPacketRules& rules);
    // true when the packet passed the drop tests and was decoded.
    bool HandlePacket(AVPacket* pkt, const CPacketRules& rules);
    void HandleVideoPacket(const AVPacket* pkt);
    void WritePicture(int64_t pts);
    void HandleSoundPacket(const AVPacket* pkt);

    std::string m_cnTN;  // the source's name in log lines
    osRecord* m_owner;
    CThreadRunner m_runner;
    AVFormatContext* m_iFC = nullptr;
    // The device's own graph, when the source reads through one (m_iFC then only
    // describes its stream); null: m_iFC is FFmpeg's dshow input.
    std::unique_ptr<CGraphInput> m_graphInput;
    int m_nIndex1 = -1;  // video stream
    int m_nIndex2 = -1;  // audio stream
    AVCodecContext* m_iVCC = nullptr;
    AVCodecContext* m_soundDecoder = nullptr;
    AVFrame* m_picture = nullptr;  // decoded
    AVFrame* m_sound = nullptr;
    bool m_bStarted = false;
    CWriterInput* m_svF = nullptr;
    int32_t m_type;
    CCropScaler m_cropScaler;  // the screen's crop into the writer's picture
    SourceSet m_sources;       // what the whole recording reads
    std::atomic<int32_t> m_mode{kSelModeNone};
    int m_openError = 0;
    std::atomic<bool> m_bPr{false};
    RECT m_recordRect{};
    RECT m_captureArea{};
    AudioInputParams m_audioParams;
    std::atomic<int64_t> m_packetsRead{0};
    std::atomic<int64_t> m_packetsHandedOn{0};
};
