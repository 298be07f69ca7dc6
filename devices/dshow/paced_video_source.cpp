/*
 * Turns a subclass's RenderFrame into a capture source with one fixed RGB32 format. GetFormat,
 * GetCaps and CheckFormat describe or accept only that width, height and frame interval. Stream
 * hands the sink one frame per interval, stamped with its slot on the sink's clock.
 */
#include "devices/dshow/paced_video_source.h"

#include "devices/dshow/media_type.h"

#include <algorithm>
#include <cstring>
#include <mmsystem.h>

CPacedVideoSource::CPacedVideoSource(const VideoFormat& format) : format_(format) {}

bool CPacedVideoSource::GetFormat(AM_MEDIA_TYPE& type) const {
    return MakeRgb32VideoType(format_.width, format_.height, format_.frame_interval, type);
}

int CPacedVideoSource::CapsSize() const { return sizeof(VIDEO_STREAM_CONFIG_CAPS); }

void CPacedVideoSource::GetCaps(BYTE* caps) const {
    FillRgb32VideoCaps(format_.width, format_.height, format_.frame_interval,
                       *reinterpret_cast<VIDEO_STREAM_CONFIG_CAPS*>(caps));
}

HRESULT CPacedVideoSource::CheckFormat(const AM_MEDIA_TYPE& type) const {
    const VIDEOINFOHEADER* info = VideoInfoOf(type);
    if (!IsEqualGUID(type.majortype, MEDIATYPE_Video) || !IsEqualGUID(type.subtype, MEDIASUBTYPE_RGB32) || !info)
        return VFW_E_TYPE_NOT_ACCEPTED;
    const BITMAPINFOHEADER& bmi = info->bmiHeader;
    bool same_picture = bmi.biWidth == format_.width && bmi.biHeight == format_.height && bmi.biBitCount == 32 &&
                        bmi.biCompression == BI_RGB;
    // An AvgTimePerFrame of 0 states no rate, and it is accepted.
    bool same_rate = info->AvgTimePerFrame == 0 || info->AvgTimePerFrame == format_.frame_interval;
    return same_picture && same_rate ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

ALLOCATOR_PROPERTIES CPacedVideoSource::BufferNeeds() const {
    ALLOCATOR_PROPERTIES props{};
    // Three buffers, each holding one whole frame.
    props.cBuffers = 3;
    props.cbBuffer = FrameBytes();
    props.cbAlign = 1;
    return props;
}

void CPacedVideoSource::Stream(SampleSink& sink) {
    const REFERENCE_TIME interval = format_.frame_interval;
    // Sleeps in 1 ms steps rather than the scheduler's default 15.6 ms, so that
    // frames leave on their slots.
    timeBeginPeriod(1);
    // Slots start no earlier than 1, because DeliverFilled moves a start of 0 to 1.
    REFERENCE_TIME due = std::max<REFERENCE_TIME>(sink.Now(), 1);
    while (sink.WaitUntil(due)) {
        REFERENCE_TIME late = sink.Now() - due;
        // For example, with an interval of 333333 and 700000 late, two whole slots are skipped.
        // The frame then goes out for the slot that began 33334 ago.
        if (late >= interval) due += late / interval * interval;  // skip the slots already missed
        const FillSample fill = [&](BYTE* buffer, long room) {
            // A buffer too small for a frame, or no frame, fills 0 bytes. DeliverFilled then fails
            // and Stream ends.
            return room >= FrameBytes() && RenderFrameInto(due, buffer) ? FrameBytes() : 0L;
        };
        if (!sink.DeliverFilled(fill, due, due + interval)) break;
        due += interval;
    }
    timeEndPeriod(1);
}

bool CPacedVideoSource::RenderFrameInto(REFERENCE_TIME time, BYTE* buffer) {
    const BYTE* frame = RenderFrame(time);
    // A null from RenderFrame means there is no frame for this slot.
    if (frame) memcpy(buffer, frame, size_t(FrameBytes()));
    return frame != nullptr;
}
