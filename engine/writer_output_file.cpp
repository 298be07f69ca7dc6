// The output file: the container, its header and trailer, every packet's write and
// the periodic hand-over of what the muxer holds.
#include "engine/writer_output_file.h"

#include <cstring>

#include "common/logger.h"
#include "common/text_convert.h"
#include "engine/writer_output_names.h"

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

COutputFile::COutputFile(osRecord* owner, std::function<void(WriteFailure)> failed)
    : m_owner(owner), m_failed(std::move(failed)) {}

COutputFile::~COutputFile() {
    StopFlushing();
    if (HANDLE kept = Close(false)) CloseHandle(kept);
}

bool COutputFile::Create(const std::wstring& path) {
    m_path = path;
    const std::string name = WideToUtf8(path);  // FFmpeg's file layer reads UTF-8
    if (avformat_alloc_output_context2(&m_oc, nullptr, nullptr, name.c_str()) < 0 || !m_oc) {
        LogBoth(kOpen, "avformat_alloc_output_context2 Error");
        return false;
    }
    m_videoIndex = -1;
    return true;
}

void COutputFile::SetVideoStream(int index, AVRational timeBase, int frameRate) {
    m_videoIndex = index;
    m_videoTimeBase = timeBase;
    m_frameRate = frameRate;
}

bool COutputFile::Open(bool sync, WriteFailure* failure) {
    av_dump_format(m_oc, 0, WideToUtf8(m_path).c_str(), 1);
    if (!MakeFile(sync, failure) || !WriteHeader(sync, failure)) return false;
    m_headerWritten = true;
    m_lastDts.assign(m_oc->nb_streams, AV_NOPTS_VALUE);
    m_written = PacketCounts{};
    return true;
}

bool COutputFile::MakeFile(bool sync, WriteFailure* failure) {
    const std::string name = WideToUtf8(m_path);
    if (!CrD_MuLe(FolderOf(m_path))) {
        *failure = WriteFailureOfWinError(GetLastError());
        LogBoth(kOpen, "[file]%s !CrD_MuLe(...) error.", name.c_str());
        return false;
    }
    if (m_oc->oformat->flags & AVFMT_NOFILE) return true;
    if (!m_file.Open(m_path, sync)) {
        *failure = m_file.Failure();
        LogBoth(kOpen, "[ret_avio_open]%d error", AVERROR(EIO));
        return false;
    }
    m_oc->pb = m_file.Context();
    m_oc->flags |= AVFMT_FLAG_CUSTOM_IO;
    return true;
}

// An MP4 is written in fragments (one at least every half second), so that what is on
// the disk is playable at any moment; it becomes an ordinary MP4 when it is
// finished. Its header waits for every stream's first packet (so that each stream's
// start is in it), but not for long: PutHeldPacketsOut. The interleaving holds a
// packet for at most a second while another stream has none. The header must reach
// the disk: a file that cannot take it is no recording.
bool COutputFile::WriteHeader(bool sync, WriteFailure* failure) {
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
        if (sync)
            m_file.Flush(true);
        else
            m_file.FlushToWindows();
        if (m_file.Failure() == WriteFailure::kNone) return true;
        *failure = m_file.Failure();
        LogBoth(kOpen, "[file]%s %s: the header could not be written error", WideToUtf8(m_path).c_str(),
                WriteFailureText(*failure));
        return false;
    }
    LogBoth(kOpen, "[avformat_write_header]%d %s error", ret, AvErrorText(ret).c_str());
    *failure = m_file.Failure() != WriteFailure::kNone ? m_file.Failure() : WriteFailureOfAvError(ret);
    return false;
}

void COutputFile::WriteTrailer() {
    int ret = av_write_trailer(m_oc);
    if (ret < 0) LogBoth(kClose, "[av_write_trailer]%d error", ret);
    if (m_oc->pb && m_oc->pb->error < 0 && m_file.Failure() == WriteFailure::kNone)
        NoteFailure(WriteFailureOfAvError(m_oc->pb->error));
}

HANDLE COutputFile::Close(bool keepHandle) {
    HANDLE kept = nullptr;
    if (m_oc && m_oc->pb == m_file.Context()) m_oc->pb = nullptr;  // the file's own, closed below
    if (keepHandle)
        kept = m_file.CloseKeepingHandle();
    else
        m_file.Close();
    oCtRele(&m_oc);
    m_headerWritten = false;
    m_lastDts.clear();
    return kept;
}

void COutputFile::NoteFailure(WriteFailure failure) {
    if (m_failed) m_failed(failure);
}

bool COutputFile::Flush(HANDLE* sync, uint64_t* opening, std::wstring* path) {
    if (!m_oc || !m_oc->pb) return false;
    {
        std::lock_guard<std::mutex> out(m_outMutex);
        PutHeldPacketsOut();
        avio_flush(m_oc->pb);
        m_packetsSinceFlush = false;
    }
    *sync = m_file.HandleForSync(opening);
    *path = m_file.Path();
    return true;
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
void COutputFile::PutHeldPacketsOut() {
    if (m_headerHeld && avio_tell(m_oc->pb) > 0) m_headerHeld = false;  // every stream had its first packet
    bool streamWithout = false;
    for (int64_t dts : m_lastDts) streamWithout = streamWithout || dts == AV_NOPTS_VALUE;
    if (m_headerHeld && streamWithout && m_firstPacketTick && GetTickCount64() - m_firstPacketTick >= kStreamWaitMs) {
        for (size_t i = 0; i < m_lastDts.size(); ++i) m_startedLate[i] = m_lastDts[i] == AV_NOPTS_VALUE;
        LogBoth("CSaveVideoFileThread::PeriodicFlush",
                "[file]%s a stream has no packet %llu ms after the first: the file goes on without waiting",
                WideToUtf8(m_path).c_str(), static_cast<unsigned long long>(kStreamWaitMs));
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

// Under the output mutex: pushes a timestamp that would repeat or go back to one unit
// after the stream's last, reports the size to the owner and writes with interleaving.
bool COutputFile::WritePacket(AVPacket* pkt) {
    std::lock_guard<std::mutex> guard(m_outMutex);
    const int index = pkt->stream_index;
    if (index < 0 || static_cast<size_t>(index) >= m_lastDts.size()) return false;
    // A stream that started after the MP4's header went out places its first fragment
    // at its first packet's time, which must not lie before the start: the encoder's
    // lead-in before 0 is left out.
    if (m_startedLate[index] && pkt->pts != AV_NOPTS_VALUE && pkt->pts < 0) {
        LogFile("CSaveVideoFileThread::WritePacket", "[stream]%d [pkt.pts]%lld before the start: left out", index,
                static_cast<long long>(pkt->pts));
        return true;
    }
    int64_t& last = m_lastDts[index];
    if (pkt->dts == AV_NOPTS_VALUE) pkt->dts = pkt->pts;
    if (last != AV_NOPTS_VALUE && pkt->dts <= last) {
        const int64_t shift = last + 1 - pkt->dts;
        pkt->dts += shift;
        if (pkt->pts != AV_NOPTS_VALUE && pkt->pts < pkt->dts) pkt->pts = pkt->dts;
    }
    last = pkt->dts;
    // A fragment of an MP4 ends without the next packet known: its last picture
    // lasts what its packet says.
    const bool video = index == m_videoIndex;
    if (pkt->duration <= 0 && video && m_frameRate > 0)
        pkt->duration = av_rescale_q(1, AVRational{1, m_frameRate}, m_videoTimeBase);
    const int64_t pts = pkt->pts;
    if (m_owner) m_owner->OnBytesWritten(pkt->size);
    if (!m_firstPacketTick) m_firstPacketTick = GetTickCount64();
    m_packetsSinceFlush = m_muxerHoldsPackets = true;
    // The file reaches the disk from the flush thread (PeriodicFlush), not here.
    int ret = av_interleaved_write_frame(m_oc, pkt);
    WriteFailure failure = m_file.Failure();
    if (failure == WriteFailure::kNone && m_oc->pb && m_oc->pb->error < 0)
        failure = WriteFailureOfAvError(m_oc->pb->error);
    if (ret < 0 || failure != WriteFailure::kNone) {
        LogBoth("CSaveVideoFileThread::WritePacket", "[errstr]%s [stream]%d [pkt.pts]%lld error",
                AvErrorText(ret).c_str(), index, static_cast<long long>(pts));
        // A packet the muxer refused costs that packet; a file that takes no more
        // ends the recording.
        if (failure != WriteFailure::kNone) NoteFailure(failure);
        return false;
    }
    ++(video ? m_written.video : m_written.audio);
    return true;
}
