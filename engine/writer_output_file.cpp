// Opening and finishing output files.
#include "engine/writer_output_file.h"

#include <cerrno>
#include <cstring>
#include <cwchar>

#include "common/logger.h"
#include "common/text_convert.h"
#include "engine/recording_finish.h"
#include "engine/recording_finisher.h"
#include "engine/writer.h"
#include "engine/writer_audio_encoder.h"
#include "engine/writer_output_names.h"
#include "engine/writer_video_encoder.h"

namespace {
const char* const kOpen = "CSaveVideoFileThread::HandleoStream";
const char* const kClose = "CSaveVideoFileThread::coPutFun";
}  // namespace

bool cnStream(AVFormatContext* oc, AVStream** stream, const AVCodecContext* ctx, int timebase) {
    AVStream* st = avformat_new_stream(oc, nullptr);
    if (!st || timebase <= 0) return false;
    st->time_base = AVRational{1, timebase};
    if (avcodec_parameters_from_context(st->codecpar, ctx) < 0) return false;
    *stream = st;
    return true;
}

void oCtRele(AVFormatContext** oc) {
    if (!*oc) return;
    if ((*oc)->pb && !((*oc)->oformat->flags & AVFMT_NOFILE)) avio_closep(&(*oc)->pb);
    avformat_free_context(*oc);
    *oc = nullptr;
}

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
    m_syncOpening = syncToDisk;
    const bool opened = OpenOutput(m_setup.settings);
    m_syncOpening = true;
    if (!opened) {
        const bool created = m_file.IsOpen();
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

// An MP4 is written in fragments (one at least every half second), so that what is on
// the disk is playable at any moment; it becomes an ordinary MP4 when it is
// finished. Its header waits for every stream's first packet (so that each stream's
// start is in it), but not for long: PutHeldPacketsOut. The interleaving holds a
// packet for at most a second while another stream has none. The header must reach
// the disk: a file that cannot take it is no recording.
bool CSaveVideoFileThread::WriteHeader() {
    AVDictionary* options = nullptr;
    const bool mp4 = strcmp(m_oc->oformat->name, "mp4") == 0;
    if (mp4) {
        av_dict_set(&options, "movflags", "frag_keyframe+empty_moov+delay_moov+default_base_moof", 0);
        av_dict_set(&options, "frag_duration", "500000", 0);
    }
    m_oc->max_interleave_delta = AV_TIME_BASE;
    m_headerHeld = mp4;
    m_firstPacketTick = 0;
    m_packetsSinceFlush = m_muxerHoldsPackets = false;
    m_startedLate.assign(m_oc->nb_streams, false);
    int ret = avformat_write_header(m_oc, &options);
    av_dict_free(&options);
    if (ret >= 0) {
        if (m_syncOpening)
            m_file.Flush(true);
        else
            m_file.FlushToWindows();
        if (m_file.Failure() == WriteFailure::kNone) return true;
        m_openFailure = m_file.Failure();
        LogBoth(kOpen, "[file]%s %s: the header could not be written error", WideToUtf8(m_of).c_str(),
                WriteFailureText(m_openFailure));
        return false;
    }
    LogBoth(kOpen, "[avformat_write_header]%d %s error", ret, AvErrorText(ret).c_str());
    m_openFailure = m_file.Failure() != WriteFailure::kNone ? m_file.Failure() : WriteFailureOfAvError(ret);
    return false;
}

bool CSaveVideoFileThread::OpenOutput(const SettingRecord& settings) {
    const std::string name = WideToUtf8(m_of);  // FFmpeg's file layer reads UTF-8
    if (avformat_alloc_output_context2(&m_oc, nullptr, nullptr, name.c_str()) < 0 || !m_oc) {
        LogBoth(kOpen, "avformat_alloc_output_context2 Error");
        return false;
    }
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
        !m_sound.Open(m_oc, m_audioCodecId, m_setup.sources, ParseAudioBitrate(settings.ABitrate)))
        return false;
    if (m_sound.Context() && !m_sound.CreateConverters()) {
        m_openFailure = WriteFailure::kSoundFormat;
        LogBoth(kOpen, "the sound of the devices cannot be converted for the encoder error");
        return false;
    }
    av_dump_format(m_oc, 0, name.c_str(), 1);
    if (!w_on(name)) return false;
    if (!WriteHeader()) return false;
    m_bHeaderWritten = true;
    m_lastDts.assign(m_oc->nb_streams, AV_NOPTS_VALUE);
    m_written = PacketCounts{};
    return m_sound.AllocQueues(m_setup.sources);
}

bool CSaveVideoFileThread::OpenVideoStream(const SettingRecord& settings) {
    const RECT& r = g_rRecord2;
    return m_video.Open(m_oc, r.right - r.left, r.bottom - r.top, ParseVideoBitrate(settings.VBitrate), m_frameRate,
                        quality_to_value(settings.Definition));
}

bool CSaveVideoFileThread::w_on(const std::string& utf8Name) {
    if (!m_oc) {
        LogBoth(kOpen, "!oc || !*oc error.");
        return false;
    }
    if (!CrD_MuLe(FolderOf(m_of))) {
        m_openFailure = WriteFailureOfWinError(GetLastError());
        LogBoth(kOpen, "[file]%s !CrD_MuLe(...) error.", utf8Name.c_str());
        return false;
    }
    if (m_oc->oformat->flags & AVFMT_NOFILE) return true;
    if (!m_file.Open(m_of, m_syncOpening)) {
        m_openFailure = m_file.Failure();
        LogBoth(kOpen, "[ret_avio_open]%d error", AVERROR(EIO));
        return false;
    }
    m_oc->pb = m_file.Context();
    m_oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

// Frees every context, picture, queue and pending frame of the current file.
void CSaveVideoFileThread::ReleaseOutput() {
    m_bOpen = false;
    m_bPictureReady = false;
    m_video.Close();
    m_sound.Close(true);
    if (m_oc && m_oc->pb == m_file.Context()) m_oc->pb = nullptr;  // the file's own, closed below
    if (m_keepClosedHandle)
        m_closedHandle = m_file.CloseKeepingHandle();
    else
        m_file.Close();
    oCtRele(&m_oc);
    m_bHeaderWritten = false;
    m_lastDts.clear();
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
        written = m_oc && m_bHeaderWritten;
        if (written) {
            m_video.Drain(*this);
            m_sound.Drain();
            int ret = av_write_trailer(m_oc);
            if (ret < 0) LogBoth(kClose, "[av_write_trailer]%d error", ret);
            if (m_oc->pb && m_oc->pb->error < 0 && m_file.Failure() == WriteFailure::kNone)
                NoteWriteFailure(WriteFailureOfAvError(m_oc->pb->error));
        }
        m_keepClosedHandle = keepHandle && written;
        ReleaseOutput();
        m_keepClosedHandle = false;
        if (written) NoteCloseFailure();
    }
    m_closedPart = ClosedFile{};
    if (written && m_written.video + m_written.audio == 0) {
        RemoveEmptyFile();
    } else if (written) {
        m_closedPart.path = m_of;
        m_closedPart.countsKnown = true;
        m_closedPart.counts = m_written;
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
    if (m_file.Failure() != WriteFailure::kNone) NoteWriteFailure(m_file.Failure());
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
        if (!m_bOpen || !m_oc || !m_oc->pb || m_writeFailure != WriteFailure::kNone) return;
        {
            std::lock_guard<std::mutex> out(m_outMutex);
            PutHeldPacketsOut();
            avio_flush(m_oc->pb);
            m_packetsSinceFlush = false;
        }
        sync = m_file.HandleForSync(&opening);
        path = m_file.Path();
    }
    // The wait for the disk holds no lock of the writer: a split meanwhile does not
    // wait for it with the capture held.
    const DWORD error = CRecordFile::SyncHandle(path, sync);
    if (error == ERROR_SUCCESS) return;
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    m_file.NoteSyncFailure(opening, error);
}

// Under the output lock. An MP4 whose header still waits for a stream that has no
// packet kStreamWaitMs after the first one (a sound source that never delivers)
// goes on without it: the header and what the other streams have go out, and a
// stream that starts later keeps its start time (its first fragment says where it
// lies). Then the packets the interleaving and an MP4's current fragment hold go
// out: an MP4's at every flush, so that the flush puts on the disk all that was
// recorded before it (a killed recording loses at most the last period); another
// container's when no packet has come for a whole period (the capture stalls).
// After a cut an MP4's next fragment keeps its own start time.
void CSaveVideoFileThread::PutHeldPacketsOut() {
    if (m_headerHeld && avio_tell(m_oc->pb) > 0) m_headerHeld = false;  // every stream had its first packet
    bool streamWithout = false;
    for (int64_t dts : m_lastDts) streamWithout = streamWithout || dts == AV_NOPTS_VALUE;
    if (m_headerHeld && streamWithout && m_firstPacketTick && GetTickCount64() - m_firstPacketTick >= kStreamWaitMs) {
        for (size_t i = 0; i < m_lastDts.size(); ++i) m_startedLate[i] = m_lastDts[i] == AV_NOPTS_VALUE;
        LogBoth("CSaveVideoFileThread::PeriodicFlush",
                "[file]%s a stream has no packet %llu ms after the first: the file goes on without waiting",
                WideToUtf8(m_of).c_str(), static_cast<unsigned long long>(kStreamWaitMs));
        av_interleaved_write_frame(m_oc, nullptr);
        av_write_frame(m_oc, nullptr);  // the header alone
        av_opt_set(m_oc->priv_data, "movflags", "+frag_discont", 0);
        av_write_frame(m_oc, nullptr);  // the first fragment
        m_headerHeld = m_muxerHoldsPackets = false;
        return;
    }
    const bool mp4 = strcmp(m_oc->oformat->name, "mp4") == 0;
    if ((m_packetsSinceFlush && !mp4) || !m_muxerHoldsPackets || m_headerHeld) return;
    av_interleaved_write_frame(m_oc, nullptr);
    av_write_frame(m_oc, nullptr);
    m_muxerHoldsPackets = false;
    // The fragment just put out ended with its last packet's own duration; the next
    // one starts at its own first packet's time (told in its "tfdt"), not where this
    // one ended: the first picture after a stall keeps its time.
    if (strcmp(m_oc->oformat->name, "mp4") == 0) av_opt_set(m_oc->priv_data, "movflags", "+frag_discont", 0);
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
