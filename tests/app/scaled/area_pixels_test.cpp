// Every area recorded is the area framed, to the pixel: a preset, an area dragged
// in Snapwick and the full screen, each recorded over a pattern of grey blocks and
// compared with a screenshot taken while it records. The region frame's dashes
// run on the pixels just around the recorded ones; the file is exactly the area,
// its picture the screen's pixels there and not one pixel off. area_pixels.sh runs
// this on a 1920 x 1080 screen at 100 % and at 150 % (LogPixels 96 and 144).
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/layouts/main_sel_menu_names.h"
#include "common/record_globals.h"
#include "engine/vistreler.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/app/recording/recording_fixture.h"
#include "tests/engine/media_probe.h"
#include "tests/picker/picker_test_support.h"
#include "tests/ui/ui_test_support.h"

using frame_test::RectText;

namespace {

constexpr int kBlock = 8;  // the pattern's squares
constexpr BYTE kGreys[] = {0, 85, 170, 255};
constexpr COLORREF kDashColour = RGB(78, 164, 253);

SIZE ScreenSize() { return {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)}; }

BYTE GreyAt(int x, int y) {
    unsigned h = static_cast<unsigned>(x / kBlock) * 73856093u ^ static_cast<unsigned>(y / kBlock) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    return kGreys[(h >> 15) & 3];
}

// A window at the bottom of the z-order over the whole screen, painted with grey
// squares: what is recorded, under the region frame and the toolbar.
class PatternWindow {
public:
    PatternWindow() {
        const SIZE s = ScreenSize();
        pixels_.resize(static_cast<size_t>(s.cx) * s.cy);
        for (int y = 0; y < s.cy; ++y)
            for (int x = 0; x < s.cx; ++x) {
                const uint32_t g = GreyAt(x, y);
                pixels_[static_cast<size_t>(y) * s.cx + x] = (g << 16) | (g << 8) | g;
            }
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"AreaPixelsPattern";
        RegisterClassW(&wc);
        hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, s.cx, s.cy, nullptr, nullptr,
                                wc.hInstance, this);
        SetWindowLongPtrW(hwnd_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
        UpdateWindow(hwnd_);
        ui_test::Pump(300);
    }
    ~PatternWindow() { DestroyWindow(hwnd_); }

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<PatternWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg != WM_PAINT || !self) return DefWindowProcW(hwnd, msg, wParam, lParam);
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        const SIZE s = ScreenSize();
        BITMAPINFO info = {};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), s.cx, -s.cy, 1, 32, BI_RGB};
        SetDIBitsToDevice(dc, 0, 0, s.cx, s.cy, 0, 0, 0, s.cy, self->pixels_.data(), &info, DIB_RGB_COLORS);
        EndPaint(hwnd, &paint);
        return 0;
    }
    std::vector<uint32_t> pixels_;
    HWND hwnd_ = nullptr;
};

// The screen as it shows now, 0x00RRGGBB, rows top-down.
struct Screenshot {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
    uint32_t At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
    bool IsDash(int x, int y) const {
        return At(x, y) ==
               ((DWORD(GetRValue(kDashColour)) << 16) | (DWORD(GetGValue(kDashColour)) << 8) | GetBValue(kDashColour));
    }
    // BT.601 luma in the limited range, as the recording's YUV 4:2:0 holds it.
    double Luma(int x, int y) const {
        const uint32_t p = At(x, y);
        return 16 + (65.481 * ((p >> 16) & 0xFF) + 128.553 * ((p >> 8) & 0xFF) + 24.966 * (p & 0xFF)) / 255;
    }
};

Screenshot TakeScreenshot() {
    Screenshot shot;
    const SIZE s = ScreenSize();
    shot.width = s.cx;
    shot.height = s.cy;
    shot.pixels.resize(static_cast<size_t>(s.cx) * s.cy);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), s.cx, -s.cy, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, dib);
    BitBlt(memory, 0, 0, s.cx, s.cy, screen, 0, 0, SRCCOPY | CAPTUREBLT);
    GdiFlush();
    const auto* p = static_cast<const uint32_t*>(bits);
    for (size_t i = 0; i < shot.pixels.size(); ++i) shot.pixels[i] = p[i] & 0xFFFFFF;
    SelectObject(memory, old);
    DeleteObject(dib);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return shot;
}

// The share of a run of pixels (along a row, or down a column) that are dashes.
double DashShare(const Screenshot& shot, int fixed, int from, int to, bool row) {
    int dashes = 0;
    for (int i = from; i < to; ++i) dashes += row ? shot.IsDash(i, fixed) : shot.IsDash(fixed, i);
    return double(dashes) / (to - from);
}

// The dashes run on the ring of pixels just around the area (away from the
// corner brackets) and on none of the area's own edge pixels.
void ExpectOutlinedBy(const Screenshot& shot, const RECT& a) {
    const int x0 = a.left + 60, x1 = a.right - 60, y0 = a.top + 60, y1 = a.bottom - 60;
    struct Side {
        const char* what;
        int outside, inside;
        bool row;
        int from, to;
    } sides[] = {
        {"top", a.top - 1, a.top, true, x0, x1},
        {"bottom", a.bottom, a.bottom - 1, true, x0, x1},
        {"left", a.left - 1, a.left, false, y0, y1},
        {"right", a.right, a.right - 1, false, y0, y1},
    };
    for (const Side& s : sides) {
        EXPECT_GT(DashShare(shot, s.outside, s.from, s.to, s.row), 0.4) << s.what << ": dashes just outside";
        EXPECT_EQ(DashShare(shot, s.inside, s.from, s.to, s.row), 0.0) << s.what << ": none on the recorded pixels";
    }
}

// The picture is the screen's pixels of the area: its mean difference from the
// screenshot is smallest with no shift at all, by far, and small. Rectangles of
// the screen that change while recording (the toolbar) are left out.
void ExpectPictureOfArea(const PictureLuma& picture, const Screenshot& shot, const RECT& a,
                         const std::vector<RECT>& changing) {
    ASSERT_EQ(picture.width, a.right - a.left);
    ASSERT_EQ(picture.height, a.bottom - a.top);
    constexpr int kShift = 2, kEdge = 4, kStep = 3;
    double diff[2 * kShift + 1][2 * kShift + 1] = {};
    for (int dy = -kShift; dy <= kShift; ++dy)
        for (int dx = -kShift; dx <= kShift; ++dx) {
            double sum = 0;
            long count = 0;
            for (int y = kEdge; y < picture.height - kEdge; y += kStep)
                for (int x = kEdge; x < picture.width - kEdge; x += kStep) {
                    const POINT s = {a.left + x + dx, a.top + y + dy};
                    if (std::any_of(changing.begin(), changing.end(), [&](const RECT& r) { return PtInRect(&r, s); }))
                        continue;
                    sum += std::abs(picture.At(x, y) - shot.Luma(s.x, s.y));
                    ++count;
                }
            ASSERT_GT(count, 1000);
            diff[dy + kShift][dx + kShift] = sum / count;
        }
    const double aligned = diff[kShift][kShift];
    EXPECT_LT(aligned, 8.0) << "the picture is the screen's pixels";
    for (int dy = -kShift; dy <= kShift; ++dy)
        for (int dx = -kShift; dx <= kShift; ++dx)
            if (dx || dy)
                EXPECT_LT(2 * aligned, diff[dy + kShift][dx + kShift])
                    << "shifted by " << dx << "," << dy << " fits as well: the picture is off";
}

class AreaPixelsTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        Configure([](SettingRecord& s) {
            s.Point = false;         // the pointer is not in a screenshot
            s.Definition = L"原画";  // the finest pictures
        });
        g_recordSources = kSourceScreen;
    }

    // Records the chosen area for a while with the frame shown; the screenshot is
    // taken just before the stop, the toolbar's band left out of the comparison.
    void RecordAndCompare(const RECT& area, bool outlined) {
        ASSERT_TRUE(WaitFor([] {
            HWND region = FindWindowW(L"selarea_wnd", nullptr);
            return region && IsWindowVisible(region);
        }));
        frame->OnClickStartRecord();
        ASSERT_TRUE(WaitUntilRecording());
        // Two seconds of pictures of the still screen.
        ASSERT_TRUE(WaitFor([] { return frame->Recorder()->m_uTimeNum >= 2; }));
        const Screenshot shot = TakeScreenshot();
        std::vector<RECT> changing;
        if (HWND bar = FindWindowW(L"toolbar", nullptr)) {
            RECT band = frame_test::WindowRect(bar);
            band = {0, band.top - 4, shot.width, band.bottom + 4};  // it may slide along it
            changing.push_back(band);
        }
        SendHotkey(L"Ts_RecordStart_Hotkey");
        ASSERT_TRUE(WaitForFinishedFiles());
        const std::vector<std::wstring> files = Recordings();
        ASSERT_EQ(files.size(), 1u);
        const PictureLuma picture = LastPictureLuma(OutputFile(files[0]));
        if (outlined) ExpectOutlinedBy(shot, area);
        ExpectPictureOfArea(picture, shot, area, changing);
    }
};

}  // namespace

TEST_F(AreaPixelsTest, ThePresetRecordsItsSizeAndTheFrameOutlinesTheRecordedPixels) {
    PatternWindow pattern;
    frame->ShowAreaMenu(100, 100);
    frame->ChooseAreaPreset(main_sel_menu_names::kMenuSelHd.name);
    const SIZE s = ScreenSize();
    const RECT expected = {(s.cx - 1280) / 2, (s.cy - 720) / 2, (s.cx + 1280) / 2, (s.cy + 720) / 2};
    ASSERT_TRUE(EqualRect(&g_rcSnapwick, &expected)) << RectText(g_rcSnapwick);
    RecordAndCompare(expected, true);
}

TEST_F(AreaPixelsTest, SnapwicksDragRecordsExactlyTheDraggedArea) {
    PatternWindow pattern;
    frame->PickCustomArea();
    ASSERT_NE(WaitForPicker(), nullptr);
    MouseAt({101, 101});
    MouseAt({101, 101}, MOUSEEVENTF_LEFTDOWN);
    MouseAt({301, 201});
    MouseAt({501, 301});
    MouseAt({501, 301}, MOUSEEVENTF_LEFTUP);
    const RECT expected = {101, 101, 501, 301};
    ASSERT_TRUE(WaitFor([&] { return EqualRect(&g_rcSnapwick, &expected) != FALSE; }, 10000)) << RectText(g_rcSnapwick);
    MouseAt({ScreenSize().cx - 10, ScreenSize().cy - 10});  // off the area's edges
    RecordAndCompare(expected, true);
}

TEST_F(AreaPixelsTest, FullScreenRecordsTheWholeScreen) {
    PatternWindow pattern;
    frame->SelectFullScreen();
    const RECT screen = {0, 0, ScreenSize().cx, ScreenSize().cy};
    ASSERT_TRUE(EqualRect(&g_rcSnapwick, &screen)) << RectText(g_rcSnapwick);
    RecordAndCompare(screen, false);
}
