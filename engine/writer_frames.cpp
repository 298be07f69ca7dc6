// Every picture and sound frame enters the writer here, under the file lock shared.
#include "common/logger.h"
#include "engine/writer.h"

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
