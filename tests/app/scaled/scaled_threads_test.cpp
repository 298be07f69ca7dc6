// Threads that Windows scales, for real: the test display runs at 150 %
// (LogPixels 144) on 1920 x 1080, and a thread that declares itself DPI-unaware
// gets logical values from GetSystemMetrics, GetMonitorInfo and its screen DC
// (1280 x 720), as on Windows; Wine does that too. What the programs and the
// screen device read on such a thread is still physical: the monitors, the
// area a host that declared nothing asks the screen device for, the screen
// device's pictures and a screenshot.
#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <thread>
#include <vector>

#include "app/recording_ui/screenshot.h"
#include "common/monitor_list.h"
#include "common/screen_space.h"
#include "devices/screen/screen_settings.h"
#include "devices/screen/screen_source.h"
#include "tests/devices/fake_sink.h"
#include "tests/devices/screen_registry.h"
#include "tests/devices/solid_window.h"
#include "tests/support/test_support.h"
#include "ui/render/image_decoder.h"
#include "ui/render/render_engine.h"

namespace {

constexpr SIZE kScreen = {1920, 1080};  // VISTREL_SCREEN of this test
constexpr SIZE kLogicalScreen = {1280, 720};
const RECT kCorner = {1700, 900, 1920, 1080};  // bottom-right: outside what an unaware thread sees
constexpr uint32_t kCornerColour = 0x30C050;

// Runs body on a thread of its own that is DPI-unaware, as every thread of a
// program without a DPI manifest is on Windows.
void OnUnawareThread(const std::function<void()>& body) {
    std::thread([&] {
        using SetContext = HANDLE(WINAPI*)(HANDLE);
        auto set = reinterpret_cast<SetContext>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "SetThreadDpiAwarenessContext")));
        ASSERT_NE(set, nullptr);
        ASSERT_NE(set(reinterpret_cast<HANDLE>(static_cast<INT_PTR>(-1))), nullptr);  // DPI_AWARENESS_CONTEXT_UNAWARE
        ASSERT_EQ(GetSystemMetrics(SM_CXSCREEN), kLogicalScreen.cx) << "the display is not scaled: LogPixels 144?";
        body();
    }).join();
}

uint32_t PixelOfBottomUp(const std::vector<BYTE>& bits, int width, int height, int x, int y) {
    const BYTE* p = &bits[(static_cast<size_t>(height - 1 - y) * width + x) * 4];
    return (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

TEST(ScaledThread, TheMonitorListIsPhysicalAndGivesTheThreadsScale) {
    std::vector<MonitorInfo> list;
    RECT all = {};
    POINT centre = {};
    OnUnawareThread([&] {
        ASSERT_TRUE(EnumMonitorList(list, all));
        centre = ToPhysicalPoint({kLogicalScreen.cx / 2, kLogicalScreen.cy / 2});
    });
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].width, kScreen.cx);
    EXPECT_EQ(list[0].height, kScreen.cy);
    EXPECT_EQ(list[0].logical.right, kLogicalScreen.cx) << "as the thread's window calls see it";
    EXPECT_EQ(all.right, kScreen.cx);
    EXPECT_EQ(all.bottom, kScreen.cy);
    EXPECT_EQ(centre.x, kScreen.cx / 2);
    EXPECT_EQ(centre.y, kScreen.cy / 2);
    SetCurrentScreenSpace(ScreenSpace());
}

// The screen device runs in whatever program opens it. A host that declared
// nothing and wrote no area gets the whole desktop, and the device's stream
// grabs every physical pixel of the area it is asked for.
TEST(ScaledThread, TheScreenDeviceCapturesPhysicalPixelsForAnUnawareHost) {
    ScreenCaptureSettings fallback = {};
    {
        device_testing::ScopedScreenValues noArea({0, 0, 0, 0, 25, 0});
        OnUnawareThread([&] { fallback = ReadScreenCaptureSettings(); });
    }
    EXPECT_EQ(fallback.area.right - fallback.area.left, kScreen.cx);
    EXPECT_EQ(fallback.area.bottom - fallback.area.top, kScreen.cy);

    device_testing::SolidWindow corner(kCorner, kCornerColour);
    CScreenSource source({{0, 0, kScreen.cx, kScreen.cy}, 25, false});
    device_testing::FakeSink sink(source.Format().frame_interval, source.FrameBytes());  // one frame
    OnUnawareThread([&] { source.Stream(sink); });
    ASSERT_EQ(sink.Blocks().size(), 1u);
    const std::vector<BYTE>& frame = sink.Blocks()[0].data;
    EXPECT_EQ(PixelOfBottomUp(frame, kScreen.cx, kScreen.cy, 1800, 1000), kCornerColour);
    EXPECT_EQ(PixelOfBottomUp(frame, kScreen.cx, kScreen.cy, kScreen.cx - 1, kScreen.cy - 1), kCornerColour);
}

TEST(ScaledThread, AScreenshotIsOfThePhysicalArea) {
    testing_support::TempDir folder;
    const std::wstring path = folder.File(L"corner.bmp");
    device_testing::SolidWindow corner(kCorner, kCornerColour);
    bool saved = false;
    OnUnawareThread([&] { saved = SaveScreenArea({1750, 950, 1850, 1050}, path, ImageKind::Bmp); });
    ASSERT_TRUE(saved);
    const std::string bytes = testing_support::ReadFileBytes(path);
    DuiLib::TImageInfo* image = DuiLib::DecodeImage(bytes.data(), bytes.size());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->nX, 100);
    const BYTE* px = image->pBits + (static_cast<size_t>(50) * image->nX + 50) * 4;
    EXPECT_EQ((uint32_t(px[2]) << 16) | (uint32_t(px[1]) << 8) | px[0], kCornerColour);
    DuiLib::CRenderEngine::FreeImage(image);
}

}  // namespace
