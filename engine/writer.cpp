// The writer's set-up and its helpers' stop.
#include "engine/writer.h"

#include <cstring>

#include "common/logger.h"

CSaveVideoFileThread::CSaveVideoFileThread(osRecord* owner) : m_owner(owner) {}

CSaveVideoFileThread::~CSaveVideoFileThread() {
    m_output.StopFlushing();
    // The controller finishes the file first; this only frees what is still held.
    std::unique_lock<std::shared_mutex> file(m_fileLock);
    ReleaseOutput();
    if (m_closedHandle) CloseHandle(m_closedHandle);
}

void CSaveVideoFileThread::SetWriterPath(const std::string& path) {
    const size_t n = path.size() < kWriterPathSize - 1 ? path.size() : kWriterPathSize - 1;
    memcpy(m_path, path.data(), n);
    m_path[n] = '\0';
}

void CSaveVideoFileThread::SetFrameRate(int32_t fps) { m_frameRate = fps; }
void CSaveVideoFileThread::SetSplit(bool on) { m_bSplit = on; }

void CSaveVideoFileThread::SetOutputName(const std::wstring& path) {
    m_of = path;
    if (m_bSplit) m_SpFi_SPa = path;
}

void CSaveVideoFileThread::SetAudioCodecId(AVCodecID id) { m_audioCodecId = id; }

bool CSaveVideoFileThread::Init(const RecordSetup& setup) {
    const char* where = "CSaveVideoFileThread::Init";
    LogBoth(where, "start");
    m_setup = setup;
    const int32_t firstPart = m_EndNum;
    if (!HandleoStream()) {
        LogBoth(where, "error !HandleoStream");
        m_EndNum = firstPart;
        return false;
    }
    // Each file's sound converters are made as it opens (a file whose sound cannot be
    // converted is not opened). The file reaches the disk from its flush thread.
    m_output.StartFlushing([this] { PeriodicFlush(); });
    bEnd = true;
    LogBoth(where, "end");
    return true;
}

bool CSaveVideoFileThread::ClearStop() {
    m_bStop = false;
    return true;
}

bool CSaveVideoFileThread::StopHelpers() {
    for (CThreadRunner& runner : m_helpers)
        if (runner.IsRunning()) runner.Stop();
    m_bStop = true;
    return true;
}

void CSaveVideoFileThread::ClAF() {
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    m_sound.Clear();
}
