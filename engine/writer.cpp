// The file writer: its set-up, the file gate every picture and sound frame passes,
// and the opening and finishing of the parts.
#include "engine/writer.h"

#include <cstring>
#include <cwchar>

#include "common/logger.h"
#include "common/text_convert.h"
#include "engine/recording_finish.h"
#include "engine/recording_finisher.h"
#include "engine/writer_audio_encoder.h"
#include "engine/writer_output_names.h"
#include "engine/writer_video_encoder.h"

namespace {
const char* const kOpen = "CSaveVideoFileThread::HandleoStream";
const char* const kClose = "CSaveVideoFileThread::coPutFun";
}  // namespace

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

// --- Frames: the file gate held shared ---

// The screen thread's picture, under the file lock shared.
bool CSaveVideoFileThread::HandlefFrame1(const AVFrame* captured, CCropScaler& scaler, int64_t time,
                                         AVRational inTimeBase) {
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    if (!m_bOpen) return false;
    const CVideoEncoder::PictureOutcome outcome = m_video.Encode(captured, scaler, time, inTimeBase, m_output);
    if (outcome != CVideoEncoder::PictureOutcome::kWrongSize) return outcome == CVideoEncoder::PictureOutcome::kEncoded;
    // A device that changed its size keeps delivering such pictures: said once.
    if (!m_pictureSizeChanged.exchange(true))
        LogBoth("CSaveVideoFileThread::HandlefFrame1",
                "[w]%d [h]%d picture does not hold the record area: the picture is lost from here on error",
                captured ? captured->width : 0, captured ? captured->height : 0);
    return false;
}

// A sound capture thread's frame, under the file lock shared.
void CSaveVideoFileThread::paToL(const AVFrame* frame, int64_t pts, int32_t sourceType, const AVFormatContext* ic,
                                 int streamIndex) {
    if (!frame || !ic || streamIndex < 0 || static_cast<unsigned>(streamIndex) >= ic->nb_streams) return;
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    if (!m_bOpen) return;
    m_sound.Frame(frame, pts, sourceType, ic->streams[streamIndex]->time_base);
}

// --- Parts: the file gate held exclusively ---

std::wstring CSaveVideoFileThread::NFiNa_SpFi() {
    const int n = m_EndNum++;
    LogBoth("CSaveVideoFileThread::NFiNa_SpFi", "[m_SpFi_SPa]%s [m_EndNum]%d", WideToUtf8(m_SpFi_SPa).c_str(),
            m_EndNum);
    return PartFileName(m_SpFi_SPa, n);
}

// A file that exists is never written over: a part, too, takes the first free name
// (a recording started in the same second as the last one finds its parts there, the
// last of them maybe still being copied).
std::wstring CSaveVideoFileThread::ChooseFileName() { return UniqueFileName(m_bSplit ? NFiNa_SpFi() : m_of); }

bool CSaveVideoFileThread::HandleoStream(bool syncToDisk) {
    std::unique_lock<std::shared_mutex> file(m_fileLock);
    ReleaseOutput();  // whatever a failed opening left behind
    m_sound.RestartTimes();
    m_of = ChooseFileName();
    m_openFailure = WriteFailure::kNone;
    m_writeFailure = WriteFailure::kNone;
    if (!OpenOutput(m_setup.settings, syncToDisk)) {
        const bool created = m_output.FileMade();
        if (m_openFailure == WriteFailure::kNone) m_openFailure = WriteFailure::kOther;
        ReleaseOutput();
        if (created) DeleteFileW(m_of.c_str());  // holds no recording
        return false;
    }
    if (!MarkUnfinished(m_of))
        LogBoth(kOpen, "[file]%s its unfinished marker could not be made error", WideToUtf8(m_of).c_str());
    m_bOpen = true;
    m_bPictureReady = m_video.HasPicture();
    return true;
}

bool CSaveVideoFileThread::OpenOutput(const SettingRecord& settings, bool syncToDisk) {
    if (!m_output.Create(m_of)) return false;
    if (m_setup.sources.Has(kSourceScreen) && !OpenVideoStream(settings)) return false;
    if (m_setup.mode != kSelModeSoundOnly) {
        const RECT& r = g_rRecord2;
        if (r.left == 0 && r.top == 0 && r.right == 0 && r.bottom == 0) {
            LogBoth(kOpen, "error RIEy(g_rRecord2)");
            return false;
        }
        m_video.MakePicture(r.right - r.left, r.bottom - r.top);
    }
    if (m_audioCodecId != AV_CODEC_ID_NONE && m_setup.sources.HasSound() &&
        !m_sound.Open(m_output.Context(), m_audioCodecId, m_setup.sources, ParseAudioBitrate(settings.ABitrate)))
        return false;
    if (m_sound.Context() && !m_sound.CreateConverters()) {
        m_openFailure = WriteFailure::kSoundFormat;
        LogBoth(kOpen, "the sound of the devices cannot be converted for the encoder error");
        return false;
    }
    m_output.SetVideoStream(m_video.StreamIndex(), m_video.StreamTimeBase(), m_frameRate);
    if (!m_output.Open(syncToDisk, &m_openFailure)) return false;
    return m_sound.AllocQueues(m_setup.sources);
}

bool CSaveVideoFileThread::OpenVideoStream(const SettingRecord& settings) {
    const RECT& r = g_rRecord2;
    return m_video.Open(m_output.Context(), r.right - r.left, r.bottom - r.top, ParseVideoBitrate(settings.VBitrate),
                        m_frameRate, quality_to_value(settings.Definition));
}

// Frees every context, picture, queue and pending frame of the current file; with
// keepHandle the closed file's handle is kept for FinishClosedPart.
void CSaveVideoFileThread::ReleaseOutput(bool keepHandle) {
    m_bOpen = false;
    m_bPictureReady = false;
    m_video.Close();
    m_sound.Close(true);
    HANDLE kept = m_output.Close(keepHandle);
    if (keepHandle) m_closedHandle = kept;
}

void CSaveVideoFileThread::coPutFun() {
    ClosePart(false);
    FinishClosedPart();
}

// keepHandle: what was written is handed to Windows and the handle kept, so that
// the wait for the disk comes in FinishClosedPart, after a split's gate.
void CSaveVideoFileThread::ClosePart(bool keepHandle) {
    LogBoth(kClose, "start");
    bool written;
    {
        std::unique_lock<std::shared_mutex> file(m_fileLock);
        m_bOpen = false;
        m_bPictureReady = false;
        written = m_output.HeaderWritten();
        if (written) {
            m_video.Drain(m_output);
            m_sound.Drain();
            m_output.WriteTrailer();
        }
        ReleaseOutput(keepHandle && written);
        if (written) NoteCloseFailure();
    }
    m_closedPart = ClosedFile{};
    const PacketCounts counts = m_output.Written();
    if (written && counts.video + counts.audio == 0) {
        RemoveEmptyFile();
    } else if (written) {
        m_closedPart.path = m_of;
        m_closedPart.countsKnown = true;
        m_closedPart.counts = counts;
    }
}

// A file that holds no packet (a part opened by a split and stopped while paused, a
// stop before the first picture) is no recording: it goes, with its marker.
void CSaveVideoFileThread::RemoveEmptyFile() {
    if (m_closedHandle) CloseHandle(m_closedHandle);
    m_closedHandle = nullptr;
    if (DeleteFileW(m_of.c_str()))
        LogBoth(kClose, "[file]%s holds nothing: removed", WideToUtf8(m_of).c_str());
    else
        LogBoth(kClose, "[file]%s [error]%lu holds nothing, but could not be removed error", WideToUtf8(m_of).c_str(),
                GetLastError());
    ClearUnfinished(m_of);
}

// The closed part's last data to the disk, then it is reported and made whole.
void CSaveVideoFileThread::FinishClosedPart() {
    const DWORD synced = CRecordFile::SyncHandle(m_closedPart.path, m_closedHandle);
    m_closedHandle = nullptr;
    if (synced != ERROR_SUCCESS) {
        LogBoth(kClose, "[file]%s [error]%lu its end could not be put on the disk error",
                WideToUtf8(m_closedPart.path).c_str(), synced);
        NoteWriteFailure(WriteFailureOfWinError(synced));
    }
    if (!m_closedPart.path.empty()) FinishClosedFile(m_closedPart);
    m_closedPart = ClosedFile{};
    LogBoth(kClose, "end");
}

void CSaveVideoFileThread::DiscardFile() {
    std::unique_lock<std::shared_mutex> file(m_fileLock);
    if (!m_bOpen) return;
    ReleaseOutput();
    DeleteFileW(m_of.c_str());
    ClearUnfinished(m_of);
    LogBoth("CSaveVideoFileThread::DiscardFile", "[file]%s given up: deleted", WideToUtf8(m_of).c_str());
}

// The drain, the trailer and the last flush at the close write too: a failure
// there ends the recording as one in the middle would.
void CSaveVideoFileThread::NoteCloseFailure() {
    if (m_output.FileFailure() != WriteFailure::kNone) NoteWriteFailure(m_output.FileFailure());
}

// A closed file is reported at once; it is made whole (an MP4 made ordinary) and
// listed only when it plays (a write that failed may have left nothing), on the
// finisher's worker when there is one.
void CSaveVideoFileThread::FinishClosedFile(const ClosedFile& closed) {
    if (m_finisher) {
        if (m_owner) m_owner->OnFileFinished(closed.path);
        m_finisher->Add(closed);
        return;
    }
    FinishClosedRecording(closed);
    if (m_owner) m_owner->OnFileFinished(closed.path);
}

// Flush thread, every CRecordFile::kFlushPeriodMs: what the muxer holds goes into the
// file, and the file to the disk. Only the hand-over into the file is under the
// output lock; the wait for the disk is under no lock.
void CSaveVideoFileThread::PeriodicFlush() {
    HANDLE sync;
    uint64_t opening;
    std::wstring path;
    {
        std::shared_lock<std::shared_mutex> file(m_fileLock);
        if (!m_bOpen || m_writeFailure != WriteFailure::kNone || !m_output.Flush(&sync, &opening, &path)) return;
    }
    // The wait for the disk holds no lock of the writer: a split meanwhile does not
    // wait for it with the capture held.
    const DWORD error = CRecordFile::SyncHandle(path, sync);
    if (error == ERROR_SUCCESS) return;
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    m_output.NoteSyncFailure(opening, error);
}

// Frame paths, any capture thread: the first failure is kept and the file takes
// nothing more.
void CSaveVideoFileThread::NoteWriteFailure(WriteFailure failure) {
    WriteFailure none = WriteFailure::kNone;
    if (!m_writeFailure.compare_exchange_strong(none, failure)) return;
    m_bOpen = false;
    m_bPictureReady = false;
    LogBoth("CSaveVideoFileThread::WritePacket", "[file]%s %s: the recording cannot go on error",
            WideToUtf8(m_of).c_str(), WriteFailureText(failure));
}
