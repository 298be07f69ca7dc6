/*
 * A paced video source of the configured screen area. Each frame is grabbed either into the
 * grabber's own DIB or straight into the sample buffer when that buffer is one of blocks_'s DIBs.
 * Stream runs the paced loop inside a physical-pixel scope.
 */
#include "devices/screen/screen_source.h"

#include <new>

#include "common/dpi_scope.h"

namespace {

VideoFormat FormatOf(const ScreenCaptureSettings& settings) {
    // The frame duration is given in 100 ns units: at 30 fps, 10000000 / 30 = 333333.
    return {int(settings.area.right - settings.area.left), int(settings.area.bottom - settings.area.top),
            10000000 / settings.frames_per_second};
}

}  // namespace

CScreenSource::CScreenSource(const ScreenCaptureSettings& settings)
    : CPacedVideoSource(FormatOf(settings)),
      settings_(settings),
      grabber_(settings.area),
      blocks_(std::make_shared<CDibBlocks>(Format().width, Format().height)) {}

std::unique_ptr<CaptureSource> CScreenSource::Create() {
    return std::unique_ptr<CaptureSource>(new (std::nothrow) CScreenSource(ReadScreenCaptureSettings()));
}

void CScreenSource::Stream(SampleSink& sink) {
    PhysicalPixelsScope physical;
    CPacedVideoSource::Stream(sink);
}

const BYTE* CScreenSource::RenderFrame(REFERENCE_TIME) {
    // A null frame is returned when the grabber cannot make its DIB.
    return grabber_.Grab(settings_.draw_mouse) ? grabber_.Bits() : nullptr;
}

bool CScreenSource::RenderFrameInto(REFERENCE_TIME time, BYTE* buffer) {
    // DcOf gives null for any buffer that blocks_ did not hand out.
    HDC dc = blocks_->DcOf(buffer);
    if (!dc) return CPacedVideoSource::RenderFrameInto(time, buffer);  // memory of another allocator
    grabber_.GrabInto(dc, settings_.draw_mouse);
    return true;
}
