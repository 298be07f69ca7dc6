// The source behind "screen-capture-recorder": the desktop area of the
// registry values, at their frame rate, as 32-bit RGB. The area is in physical
// pixels whatever the host program declared about DPI: the stream runs per-monitor
// aware (common/dpi_scope.h), so an unaware host's scaling never clips the picture.
#pragma once

#include "devices/dshow/paced_video_source.h"
#include "devices/screen/dib_blocks.h"
#include "devices/screen/screen_grabber.h"
#include "devices/screen/screen_settings.h"

#include <memory>

class CScreenSource final : public CPacedVideoSource {
public:
    explicit CScreenSource(const ScreenCaptureSettings& settings);
    // Reads the registry values now, as the device is opened.
    static std::unique_ptr<CaptureSource> Create();

    // On the streaming thread.
    void Stream(SampleSink& sink) override;
    // The samples are DIBs of the area (CDibBlocks), grabbed into in place.
    std::shared_ptr<SampleMemory> OwnSampleMemory() override { return blocks_; }

protected:
    const BYTE* RenderFrame(REFERENCE_TIME time) override;
    bool RenderFrameInto(REFERENCE_TIME time, BYTE* buffer) override;

private:
    ScreenCaptureSettings settings_;
    CScreenGrabber grabber_;
    std::shared_ptr<CDibBlocks> blocks_;
};
