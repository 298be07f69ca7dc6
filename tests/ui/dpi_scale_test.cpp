// A window drawn at another DPI than the layouts': lengths, images from the
// skin's sets and filtered scaling, a DPI change, and the one scaling helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/ui/ui_test_support.h"
#include "ui/render/image_scaler.h"

using namespace DuiLib;
using namespace ui_test;

namespace {

// One row or column of grey premultiplied opaque pixels.
std::vector<BYTE> Greys(const std::vector<BYTE>& values) {
    std::vector<BYTE> bits;
    for (BYTE v : values) bits.insert(bits.end(), {v, v, v, 255});
    return bits;
}

std::vector<int> GreysOf(const std::vector<BYTE>& bits) {
    std::vector<int> values;
    for (size_t i = 0; i < bits.size(); i += 4) values.push_back(bits[i]);
    return values;
}

// The test skin's "img/cells.png": two 4 x 4 cells, red over blue; its 2x set
// "img/cells@2x.png" is drawn in darker shades, so a pixel tells which set it came from.
const wchar_t* kCells =
    LR"(<Window size="40,20"><HorizontalLayout>
  <Control name="red" width="10" bkimage="file='img/cells.png' source='0,0,4,4'"/>
  <Control name="blue" width="10" bkimage="file='img/cells.png' source='0,4,4,8'"/>
  <Control name="rest"/>
</HorizontalLayout></Window>)";

}  // namespace

TEST(DpiScale, LayoutUnitsToPixelsRoundHalfUpEdgeByEdge) {
    struct Case {
        int dpi, units, pixels;
    } cases[] = {{96, 13, 13}, {120, 13, 16}, {144, 13, 20}, {144, -13, -19}, {192, 13, 26}, {144, 1, 2}, {120, 2, 3}};
    for (const Case& c : cases) EXPECT_EQ(CDpiScale(c.dpi).Scale(c.units), c.pixels) << c.dpi << " " << c.units;
    const RECT rc = CDpiScale(144).Scale(RECT{1, 1, 2, 3});
    EXPECT_EQ(rc.left, 2);
    EXPECT_EQ(rc.right, 3);
    EXPECT_EQ(rc.bottom, 5);
    EXPECT_EQ(CDpiScale(0).Dpi(), 96) << "no DPI is 96";
}

// Shrinking averages what a pixel covers, growing interpolates between pixel
// centres: never a pixel repeated or dropped.
TEST(DpiScale, ImagesAreScaledWithAFilter) {
    struct Case {
        const char* what;
        std::vector<BYTE> from;
        UiRectF part;
        int to;
        std::vector<int> expected;
    } cases[] = {
        {"halved", {0, 200, 100, 100}, {0, 0, 4, 1}, 2, {100, 100}},
        {"to two thirds", {0, 90, 180}, {0, 0, 3, 1}, 2, {30, 150}},
        {"doubled", {0, 200}, {0, 0, 2, 1}, 4, {0, 50, 150, 200}},
        {"the same size", {7, 99, 201}, {0, 0, 3, 1}, 3, {7, 99, 201}},
        {"one cell of two, grown", {10, 10, 90, 90}, {2, 0, 4, 1}, 3, {90, 90, 90}},
        {"one cell of two, shrunk", {10, 10, 90, 90}, {0, 0, 2, 1}, 1, {10}},
    };
    for (const Case& c : cases) {
        const std::vector<BYTE> row = Greys(c.from);
        std::vector<BYTE> across(static_cast<size_t>(c.to) * 4);
        ScaleImagePart(row.data(), static_cast<int>(c.from.size()), 1, c.part, across.data(), c.to, 1);
        EXPECT_EQ(GreysOf(across), c.expected) << c.what << ", across";
        // The same down a column.
        std::vector<BYTE> down(static_cast<size_t>(c.to) * 4);
        const UiRectF turned = {c.part.top, c.part.left, c.part.bottom, c.part.right};
        ScaleImagePart(row.data(), 1, static_cast<int>(c.from.size()), turned, down.data(), 1, c.to);
        EXPECT_EQ(GreysOf(down), c.expected) << c.what << ", down";
    }
}

// A cell drawn at a scale the skin has a set for comes from that set as it is;
// at another scale from the nearest larger set, scaled on its own.
TEST(DpiScale, ImagesComeFromTheNearestSetAtOrAboveTheScale) {
    struct Case {
        int dpi;
        int width;        // of the whole image the window is handed
        bool scaled;      // made from a set drawn for another scale
        DWORD red, blue;  // what the cells paint
    } cases[] = {
        {96, 4, false, 0xFFFF0000, 0xFF0000FF},  {120, 5, true, 0xFFC00000, 0xFF0000C0},
        {144, 6, true, 0xFFC00000, 0xFF0000C0},  {192, 8, false, 0xFFC00000, 0xFF0000C0},
        {288, 12, true, 0xFFC00000, 0xFF0000C0},  // above every set: the largest, grown
    };
    for (const Case& c : cases) {
        TestWindow w(kCells);
        w.dpi = c.dpi;
        ASSERT_TRUE(w.Open());
        const TImageInfo* image = w.Pm().GetImageEx(L"img/cells.png");
        ASSERT_NE(image, nullptr);
        EXPECT_EQ(image->nX, c.width) << c.dpi;
        EXPECT_EQ(image->bScaled, c.scaled) << c.dpi;
        w.PaintNow();
        for (const char* name : {"red", "blue"}) {
            const RECT rc = w.Find<CControlUI>(name == std::string("red") ? L"red" : L"blue")->GetPos();
            const DWORD want = name == std::string("red") ? c.red : c.blue;
            // Every row of the cell: no row of the other cell comes in at its edges.
            for (LONG y = rc.top; y < rc.bottom; ++y)
                EXPECT_EQ(w.Pixel((rc.left + rc.right) / 2, y) | 0xFF000000, want)
                    << c.dpi << " " << name << " row " << y;
        }
    }
}

TEST(DpiScale, ADpiChangeScalesLengthsFontsAndCodeGivenPixels) {
    TestWindow w(
        LR"(<Window size="200,100"><Font name="Tahoma" size="12" default="true"/>
      <VerticalLayout inset="5,5,5,5"><Label name="a" height="21" text="x"/><Control name="b" float="true"/>
      </VerticalLayout></Window>)");
    w.dpi = 96;
    ASSERT_TRUE(w.Open());
    CControlUI* floating = w.Find<CControlUI>(L"b");
    floating->SetFixedXY(SIZE{31, 7});  // code gives pixels of the window
    floating->SetFixedWidth(41);
    floating->SetFixedHeight(3);
    RECT window = {};
    GetWindowRect(w, &window);
    const RECT suggested = {window.left, window.top, window.left + 300, window.top + 150};
    SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));
    RECT now = {};
    GetWindowRect(w, &now);
    EXPECT_TRUE(EqualRect(&now, &suggested));
    const RECT a = w.Find<CControlUI>(L"a")->GetPos();
    EXPECT_EQ(a.top, 8);      // 7.5
    EXPECT_EQ(a.bottom, 39);  // 7.5 + 31.5
    const RECT b = floating->GetPos();
    EXPECT_EQ(b.left, 47);  // 46.5
    EXPECT_EQ(b.right, 108);
    EXPECT_EQ(b.top, 11);     // 10.5
    EXPECT_EQ(b.bottom, 15);  // 10.5 + 4.5
    EXPECT_EQ(w.Pm().GetDefaultFontInfo()->iSize, 12);
    LOGFONTW lf = {};
    GetObjectW(w.Pm().GetDefaultFontInfo()->hFont, sizeof(lf), &lf);
    EXPECT_EQ(lf.lfHeight, -18);
    // And back: the same pixels as before, however often it goes.
    const RECT back = {window.left, window.top, window.left + 200, window.top + 100};
    SendMessageW(w, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&back));
    EXPECT_EQ(floating->GetFixedXY().cx, 31);
    EXPECT_EQ(floating->GetFixedWidth(), 41);
    EXPECT_EQ(floating->GetPos().left, 31);
    EXPECT_EQ(floating->GetPos().bottom, 10);
}
