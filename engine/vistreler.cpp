// The recorder controller: set-up, start, split and stop of a recording.
#include "engine/vistreler.h"

#include <chrono>
#include <mutex>
#include <shared_mutex>

#include "common/logger.h"
#include "common/record_globals.h"
#include "engine/writer_record_name.h"

CVistreler::CVistreler()
    : m_Td1(new CGetVideoThread(this, kSourceScreen)),
      m_Td2(new CGetVideoThread(this, kSourceSystemSound)),
      m_Td3(new CGetVideoThread(this, kSourceMicrophone)),
      m_svF(new CSaveVideoFileThread(this)) {
    m_finisher = std::make_unique<CRecordingFinisher>(
        [this](const FinishedFile& file, bool last) {
            if (m_finishedNotice) m_finishedNotice(file, last);
        },
        [](const ClosedFile& file) { return FinishClosedRecording(file); });
    m_svF->SetFinisher(m_finisher.get());
    m_Td1->SetWriter(m_svF.get());
    m_Td2->SetWriter(m_svF.get());
    m_Td3->SetWriter(m_svF.get());
}

CVistreler::~CVistreler() {
    const char* where = "CVistreler::~CVistreler";
    LogConsole(where, "delete m_Td1");
    m_Td1.reset();
    LogConsole(where, "delete m_Td2");
    m_Td2.reset();
    LogConsole(where, "delete m_Td3");
    m_Td3.reset();
    LogConsole(where, "delete m_pVideo2");
    m_pVideo2.reset();
    m_svF->StopHelpers();
    LogConsole(where, "delete m_svF");
    m_svF.reset();
    m_finishedPath.clear();
    m_preview.Close();
}

void CVistreler::SetWriterPath(const std::string& path) { m_svF->SetWriterPath(path); }
void CVistreler::SetFrameRate(int32_t fps) { m_svF->SetFrameRate(fps); }

void CVistreler::SetRecordRect(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    m_recordRect = RECT{left, top, right, bottom};
    m_Td1->SetRecordRect(left, top, right, bottom);
}

bool CVistreler::init(const RecordSetup& setup) {
    if (m_svF->IsFileOpen()) {  // a second init would drop the file being written
        LogBoth("CVistreler::init", "already recording error");
        return false;
    }
    const uint64_t previousTime = m_uTimeNum;
    const SourceSet previous = m_setup.sources;
    m_uTimeNum = 0;
    m_setup = setup;
    if (m_pVideo2) m_pVideo2->SetMode(setup.mode);
    LogFile("CVistreler::init",
            "[videoDevName]%s [audioSysName]%s [audioMicName]%s [useVideo]%d [useSysAudio]%d "
            "[useMicAudio]%d ",
            setup.screenDevice.c_str(), setup.systemSoundDevice.c_str(), setup.microphoneDevice.c_str(),
            setup.sources.Has(kSourceScreen), setup.sources.Has(kSourceSystemSound),
            setup.sources.Has(kSourceMicrophone));
    m_startFailure = RecordStartFailure::kDevice;
    m_deviceOpenError = 0;
    if (InitSources()) {
        m_startFailure = RecordStartFailure::kOutputFile;
        if (InitWriter()) {
            m_startFailure = RecordStartFailure::kNone;
            return true;
        }
    }
    // Back to where this attempt started: no device open, no file.
    ReleaseInputs();
    m_uTimeNum = previousTime;
    m_setup.sources = previous;
    return false;
}

// The screen is opened last: from its opening its device queues whole desktop
// pictures until the capture threads start, and opening a sound device takes up to
// a second (it waits for the first sound), so opening the screen first kept a full
// queue of pictures in memory for that second.
bool CVistreler::InitSources() {
    const struct {
        int32_t type;
        CGetVideoThread* thread;
        const std::string& device;
        const char* failed;
    } sources[] = {{kSourceSystemSound, m_Td2.get(), m_setup.systemSoundDevice, "m_Td2->init failed"},
                   {kSourceMicrophone, m_Td3.get(), m_setup.microphoneDevice, "m_Td3->init failed"},
                   {kSourceScreen, m_Td1.get(), m_setup.screenDevice, "m_Td1->init failed"}};
    for (const auto& s : sources) {
        if (!m_setup.sources.Has(s.type) || s.thread->init(s.device, m_setup)) continue;
        LogBoth("CVistreler::init", s.failed);
        m_deviceOpenError = s.thread->OpenError();
        return false;
    }
    return true;
}

bool CVistreler::InitWriter() {
    m_svF->SetSplit(m_setup.settings.Division);
    SYSTEMTIME now;
    GetLocalTime(&now);
    const RecordName name = MakeRecordName(m_setup.settings, m_setup.mode, now);
    if (name.audioCodec != AV_CODEC_ID_NONE) m_svF->SetAudioCodecId(name.audioCodec);
    m_svF->SetOutputName(name.path);
    if (!m_svF->Init(m_setup)) {
        LogBoth("CVistreler::init", "m_svF->Init error.");
        return false;
    }
    m_svF->SetVideoUsed(m_setup.sources.Has(kSourceScreen));
    if (m_setup.sources.HasSound()) m_svF->SetAudioUsed(true);
    return true;
}

void CVistreler::ReleaseInputs() {
    m_Td1->ReleaseInput();
    m_Td2->ReleaseInput();
    m_Td3->ReleaseInput();
}

void CVistreler::Start() {
    m_svF->ClearStop();
    Sleep(50);
    if (m_setup.sources.Has(kSourceSystemSound)) m_Td2->Start();
    if (m_setup.sources.Has(kSourceMicrophone)) m_Td3->Start();
    if (m_setup.sources.Has(kSourceScreen)) m_Td1->Start();
}

void CVistreler::SetRecordState(int32_t state) { m_svF->SetRecordState(state); }

void CVistreler::LogBusySources() {
    const struct {
        const CGetVideoThread* thread;
        const char* text;
    } sources[] = {{m_Td1.get(), "[m_Td1->m_bPr]%d [m_type]%d"},
                   {m_Td2.get(), "[m_Td2->m_bPr]%d [m_type]%d"},
                   {m_Td3.get(), "[m_Td3->m_bPr]%d [m_type]%d"}};
    for (const auto& s : sources)
        if (m_setup.sources.Has(s.thread->Type()) && s.thread->IsBusy())
            LogFile("CVistreler::SplitFile", s.text, 1, s.thread->Type());
}

void CVistreler::ResetWriterTiming() {
    const char* where = "CVistreler::SplitFile";
    m_svF->_wfi_fip_up2(0);
    LogFile(where, "m_svF->_wfi_fip_up2(0)");
    m_svF->RPaPar();
    LogFile(where, "m_svF->RPaPar()");
    m_svF->ResetAlignment();
    m_svF->ClAF();
    LogFile(where, "m_svF->ClAF()");
}

SplitOutcome CVistreler::SplitFile() {
    const char* where = "CVistreler::SplitFile";
    if (!m_svF) {
        LogBoth(where, "!m_svF error.");
        return SplitOutcome::kSkipped;
    }
    if (!m_svF->IsFileOpen()) {  // nothing being recorded: no part to finish
        LogBoth(where, "no file open error");
        return SplitOutcome::kSkipped;
    }
    const int32_t state = m_svF->RecordState();
    m_svF->StopHelpers();
    // Once the gate is held no source is between its drop test and the writer: one
    // that reads on waits at the gate with its packet until the next part is open,
    // so no packet is dropped for the split, however long the wait. Under the gate
    // the part is closed and the next one opened without waiting for the disk: the
    // disk's waits come after, so that the capture goes on into the next part at once.
    std::unique_lock<std::shared_timed_mutex> gate(m_svF->SplitGate(), std::defer_lock);
    if (!gate.try_lock_for(std::chrono::milliseconds(kSplitWaitMs))) {
        LogBusySources();
        LogBoth(where, "[wait]%lu ms: a capture source did not leave the writer error",
                static_cast<unsigned long>(kSplitWaitMs));
        return SplitOutcome::kSkipped;
    }
    m_svF->SetGateState(_StopState);  // not a change of the recording's state: the gate holds the sources
    LogBoth(where, "m_svF->coPutFun()");
    m_svF->ClosePart(true);
    if (m_svF->WriteFailed() != WriteFailure::kNone) {  // kept until the caller has told the user
        LogBoth(where, "the part took no more: the recording ends with the parts written error");
        gate.unlock();
        m_svF->FinishClosedPart();
        StopSources();
        return SplitOutcome::kRecordingEnded;
    }
    LogBoth(where, "m_svF->HandleoStream()");
    if (!m_svF->HandleoStream(false)) {
        LogBoth(where, "m_svF->HandleoStream() error: the recording ends with the parts written");
        m_splitFailure = m_svF->OpenFailure();
        gate.unlock();
        m_svF->FinishClosedPart();
        StopSources();
        return SplitOutcome::kRecordingEnded;
    }
    ResetWriterTiming();
    m_svF->SetGateState(state);  // a paused recording stays paused
    gate.unlock();
    m_svF->FinishClosedPart();
    return SplitOutcome::kSplit;
}

void CVistreler::StopSources() {
    if (m_setup.sources.Has(kSourceScreen)) m_Td1->Stop();
    if (m_setup.sources.Has(kSourceSystemSound)) m_Td2->Stop();
    if (m_setup.sources.Has(kSourceMicrophone)) m_Td3->Stop();
}

void CVistreler::StopRecord() {
    LogBoth("CVistreler::StopRecord", "CVistreler::StopRecord");
    if (m_pVideo2) m_pVideo2->Stop();
    StopSources();
    m_svF->StopHelpers();
    m_svF->coPutFun();
}

void CVistreler::DiscardRecord() {
    LogBoth("CVistreler::DiscardRecord", "the recording never began: its file is not kept");
    if (m_pVideo2) m_pVideo2->Stop();
    StopSources();
    m_svF->StopHelpers();
    m_svF->DiscardFile();
}

WriteFailure CVistreler::EndFailure() const {
    return m_splitFailure != WriteFailure::kNone ? m_splitFailure : m_svF->WriteFailed();
}

void CVistreler::OnBytesWritten(int64_t bytes) {
    if (bytes > 0) m_nSaveFileSize += static_cast<uint64_t>(bytes);
}

void CVistreler::OnFileFinished(std::wstring path) { m_finishedPath = std::move(path); }
