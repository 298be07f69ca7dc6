// Every packet of both streams reaches the file here; every picture and sound frame
// enters the writer here.
#include "common/logger.h"
#include "engine/writer.h"

// Under the output mutex: pushes a timestamp that would repeat or go back to one unit
// after the stream's last, reports the size to the owner and writes with interleaving.
bool CSaveVideoFileThread::WritePacket(AVPacket* pkt) {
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
    const bool video = index == m_video.StreamIndex();
    if (pkt->duration <= 0 && video && m_frameRate > 0)
        pkt->duration = av_rescale_q(1, AVRational{1, m_frameRate}, m_video.StreamTimeBase());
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
        if (failure != WriteFailure::kNone) NoteWriteFailure(failure);
        return false;
    }
    ++(video ? m_written.video : m_written.audio);
    return true;
}

// The screen thread's picture, under the file lock shared.
bool CSaveVideoFileThread::HandlefFrame1(const AVFrame* captured, CCropScaler& scaler, int64_t time,
                                         AVRational inTimeBase) {
    std::shared_lock<std::shared_mutex> file(m_fileLock);
    if (!m_bOpen || !m_oc) return false;
    const CVideoEncoder::PictureOutcome outcome = m_video.Encode(captured, scaler, time, inTimeBase, *this);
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
