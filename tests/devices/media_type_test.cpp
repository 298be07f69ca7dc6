// The video type records of the screen device: their bit-rate fields hold the
// uncompressed rate, clamped to the field's range on large screens.
#include "devices/dshow/media_type.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

struct Screen {
    int width, height, fps;
};

TEST(MediaType, BitRateFieldsHoldTheRateOrTheirLargestValue) {
    const Screen screens[] = {{1920, 1080, 25}, {2560, 1440, 25}, {3840, 2160, 25}, {3840, 2160, 60}, {640, 480, 1}};
    for (const Screen& s : screens) {
        SCOPED_TRACE(testing::Message() << s.width << "x" << s.height << " at " << s.fps);
        // Frame interval in 100 ns units, truncated as the device would get it; 60 fps gives
        // 166666.
        const REFERENCE_TIME interval = 10000000 / s.fps;
        // Uncompressed bits per second at 32 bits per pixel. 1920x1080 at 25 gives 1658880000,
        // below both limits.
        const uint64_t exact = uint64_t(s.width) * s.height * 32 * 10000000 / uint64_t(interval);
        AM_MEDIA_TYPE type;
        ASSERT_TRUE(MakeRgb32VideoType(s.width, s.height, interval, type));
        const uint64_t dword = exact < MAXDWORD ? exact : MAXDWORD;
        EXPECT_NEAR(double(VideoInfoOf(type)->dwBitRate), double(dword), 1.0);
        ClearMediaType(type);

        VIDEO_STREAM_CONFIG_CAPS caps;
        FillRgb32VideoCaps(s.width, s.height, interval, caps);
        // The caps fields are LONG, so they clamp lower, at MAXLONG.
        const int64_t along = exact < uint64_t(MAXLONG) ? int64_t(exact) : MAXLONG;
        EXPECT_NEAR(double(caps.MinBitsPerSecond), double(along), 1.0);
        // The caps advertise one fixed rate.
        EXPECT_EQ(caps.MaxBitsPerSecond, caps.MinBitsPerSecond);
    }
}

}  // namespace
