// The picker's geometry as tables: drags and snapped windows as insets, the
// reply made even inside the desktop, the magnifier's side of the cursor, the
// labels, and the handle squares of the selection frame as it paints them.
#include <gtest/gtest.h>

#include "picker/canvas_ui.h"
#include "picker/snapwick_geometry.h"

namespace {

// Both the rectangle and the size describe the same 1280 x 800 desktop at the origin, so insets
// measured from its edges equal its client coordinates.
const RECT kDesktop = {0, 0, 1280, 800};
const SIZE kDesktopSize = {1280, 800};

// Wraps EqualRect as a bool so it can be passed to EXPECT_TRUE and compared with brace-initialised
// rectangles.
bool Same(const RECT& a, const RECT& b) { return EqualRect(&a, &b) != FALSE; }

}  // namespace

TEST(SnapwickGeometry, DragsInEitherDirectionGiveOneSelectionHeldToTheDesktop) {
    // The drag's start and end corners are swapped between the two calls, and both must give {100,
    // 150, 500, 450}.
    const RECT forward = SelectionClientRect(DragInsets({100, 150}, {500, 450}, kDesktopSize), kDesktopSize);
    const RECT backward = SelectionClientRect(DragInsets({500, 450}, {100, 150}, kDesktopSize), kDesktopSize);
    EXPECT_TRUE(Same(forward, {100, 150, 500, 450}));
    EXPECT_TRUE(Same(backward, forward));
    // The end point lies above and to the right of the desktop. The top and right insets clamp to
    // 0, meaning flush with those edges, while the left inset stays 1200 pixels from the left
    // edge.
    const SelInsets out = DragInsets({1200, 700}, {1400, -30}, kDesktopSize);
    EXPECT_EQ(out.top, 0) << "dragged above the window";
    EXPECT_EQ(out.right, 0) << "and past its right edge";
    EXPECT_EQ(out.left, 1200);
}

TEST(SnapwickGeometry, AWindowPartlyOffTheDesktopSnapsToItsPartOnIt) {
    // The window runs 50 pixels past the left edge and 100 pixels past the bottom, so the reply is
    // cut to {0, 700, 300, 800}.
    const SelInsets in = WindowInsets({-50, 700, 300, 900}, kDesktop);
    EXPECT_TRUE(Same(ReplyRect(in, kDesktop), {0, 700, 300, 800}));
    // The desktop's origin is negative here. A window wholly inside it must come back unchanged,
    // so insets are taken from the desktop's own left and top, not from 0.
    const RECT shifted = {-1280, 0, 0, 800};  // a desktop left of the primary monitor
    EXPECT_TRUE(Same(ReplyRect(WindowInsets({-1000, 10, -600, 110}, shifted), shifted), {-1000, 10, -600, 110}));
}

TEST(SnapwickGeometry, TheReplyIsEvenAndNeverLeavesTheDesktop) {
    const struct {
        RECT selection;
        RECT reply;
        const char* what;
    } cases[] = {
        {{200, 150, 1001, 451}, {200, 150, 1002, 452}, "801 x 301 grows to 802 x 302"},
        {{400, 200, 1280, 800}, {400, 200, 1280, 800}, "even: unchanged"},
        {{479, 99, 1280, 800}, {478, 98, 1280, 800}, "odd at the right and bottom edges: grows back"},
        {{0, 0, 1279, 800}, {0, 0, 1280, 800}, "grows right while it may"},
    };
    // Each selection goes through WindowInsets and ReplyRect. An odd width or height grows by one
    // toward the right or bottom, or toward the left or top when it already touches that edge.
    for (const auto& c : cases) {
        const RECT reply = ReplyRect(WindowInsets(c.selection, kDesktop), kDesktop);
        EXPECT_TRUE(Same(reply, c.reply)) << c.what;
    }
    // The desktop itself is 1279 x 799, so there is no room to grow. The whole-desktop reply drops
    // one pixel on each axis to 1278 x 798.
    const RECT oddDesktop = {0, 0, 1279, 799};
    const RECT whole = ReplyRect(WindowInsets(oddDesktop, oddDesktop), oddDesktop);
    EXPECT_TRUE(Same(whole, {0, 0, 1278, 798})) << "a whole odd desktop shrinks rather than leaves it";
}

// A picker that Windows scales (an unaware thread on a 1920 x 1080 screen at
// 150 %: 1280 x 720 logical) replies in physical pixels, made even there.
TEST(SnapwickGeometry, TheReplyIsInPhysicalPixels) {
    // The physical desktop is 1.5 times the logical one, so logical 67 maps to 100.5 and 334 maps
    // to 501.
    const RECT logical = {0, 0, 1280, 720}, physical = {0, 0, 1920, 1080};
    const ScreenSpace scaled(std::vector<MonitorSpace>{{physical, logical}});
    const struct {
        RECT selection;  // logical
        RECT reply;
        const char* what;
    } cases[] = {
        {{67, 67, 334, 200}, {101, 101, 501, 301}, "100.5 and 300 physical: made 400 x 200"},
        {{0, 0, 1280, 720}, {0, 0, 1920, 1080}, "the whole desktop"},
        {{1000, 500, 1280, 720}, {1500, 750, 1920, 1080}, "against the bottom-right corner"},
    };
    for (const auto& c : cases) {
        const RECT reply = PhysicalReplyRect(WindowInsets(c.selection, logical), logical, physical, scaled);
        EXPECT_TRUE(Same(reply, c.reply)) << c.what;
    }
    // An empty ScreenSpace means no scaling. The result must match the first ReplyRect case above,
    // 801 x 301 grown to 802 x 302.
    const RECT unscaled = PhysicalReplyRect(WindowInsets({200, 150, 1001, 451}, kDesktop), kDesktop, kDesktop, {});
    EXPECT_TRUE(Same(unscaled, {200, 150, 1002, 452})) << "unscaled, as ReplyRect";
}

TEST(SnapwickGeometry, TheMagnifierJumpsToTheOtherSideNearTheRightAndBottomEdges) {
    // At (400, 300) the magnifier starts 23 pixels right of and below the cursor and is 162 pixels
    // square.
    const MagnifierPlace middle = PlaceMagnifierAt({400, 300}, kDesktopSize);
    EXPECT_TRUE(Same(middle.rect, {423, 323, 585, 485}));
    EXPECT_TRUE(middle.below);
    const MagnifierPlace corner = PlaceMagnifierAt({1200, 700}, kDesktopSize);
    // Near the corner the magnifier sits on the other side, with its right and bottom 23 pixels
    // before the cursor: 1177 = 1200 - 23.
    EXPECT_TRUE(Same(corner.rect, {1015, 515, 1177, 677}));
    EXPECT_FALSE(corner.below);
    EXPECT_TRUE(Same(LensLabelRect(middle), {465, 457, 549, 477}));
    EXPECT_TRUE(Same(LensLabelRect(corner), {1057, 394, 1141, 669})) << "centred text above the lens";
}

// At 144 DPI the magnifier, its gaps and the labels are 1.5 times larger.
TEST(SnapwickGeometry, TheMagnifierAndLabelsAreTheirSizeAtTheWindowsScale) {
    // 144 DPI is 1.5 times 96. The magnifier grows from 162 to 243 pixels, and its gap from the
    // cursor becomes 35 pixels.
    const DuiLib::CDpiScale scale(144);
    const MagnifierPlace middle = PlaceMagnifierAt({400, 300}, kDesktopSize, scale);
    EXPECT_TRUE(Same(middle.rect, {435, 335, 678, 578}));
    const MagnifierPlace corner = PlaceMagnifierAt({1200, 700}, kDesktopSize, scale);
    EXPECT_TRUE(Same(corner.rect, {922, 422, 1165, 665}));
    EXPECT_FALSE(corner.below);
    EXPECT_TRUE(Same(LensLabelRect(middle, scale), {498, 536, 624, 566}));
    // The size label grows from 78 x 20 to 117 x 30 and still ends at the selection's top, 50.
    EXPECT_TRUE(
        Same(SizeLabelRect(WindowInsets({100, 50, 400, 250}, kDesktop), kDesktopSize, scale), {100, 20, 217, 50}));
}

TEST(SnapwickGeometry, TheSizeLabelSitsAboveTheSelectionOrInsideAtTheTop) {
    const SelInsets in = WindowInsets({100, 50, 400, 250}, kDesktop);
    // The label's bottom touches the selection's top at 50.
    EXPECT_TRUE(Same(SizeLabelRect(in, kDesktopSize), {100, 30, 178, 50}));
    // Above a selection at y 10 there is no room for a 20-pixel label, so the label goes inside at
    // the top. Because the selection is only 30 wide, the 78-wide label ends at the desktop's
    // right edge, 1280.
    const SelInsets top = WindowInsets({1250, 10, 1280, 40}, kDesktop);
    EXPECT_TRUE(Same(SizeLabelRect(top, kDesktopSize), {1202, 10, 1280, 30}));
    wchar_t text[32];
    SizeLabelText(in, kDesktopSize, text, 32);
    EXPECT_STREQ(text, L"300 x 200");
}

TEST(CanvasContainer, HandleSquaresSitAtTheCornersAndEdgeMiddles) {
    // The frame is 201 x 101 and the half-size is 4, so each square is 8 x 8. The middle squares
    // are centred on (100 + 301) / 2 = 200 and (100 + 201) / 2 = 150, and the centre zone, index
    // 4, has an empty square.
    const RECT pos = {100, 100, 301, 201};
    const RECT expected[kHandleZones] = {
        {100, 100, 108, 108}, {196, 100, 204, 108}, {293, 100, 301, 108}, {100, 146, 108, 154}, {0, 0, 0, 0},
        {293, 146, 301, 154}, {100, 193, 108, 201}, {196, 193, 204, 201}, {293, 193, 301, 201},
    };
    for (int zone = 0; zone < kHandleZones; ++zone)
        EXPECT_TRUE(Same(HandleSquare(pos, 4, zone), expected[zone])) << zone;
}

// The frame as it paints: eight squares and the outline in the border colour,
// nothing in the middle of the selection or outside the frame.
TEST(CanvasContainer, PaintsEightSquaresAndTheOutlineButNothingInTheMiddle) {
    constexpr DWORD kBorder = 0xFF4EA4FD;
    CCanvasContainerUI frame;
    frame.SetAttribute(L"inset", L"4,4,4,4");
    frame.SetAttribute(L"bordercolor", L"#FF4EA4FD");
    frame.SetAttribute(L"bordersize", L"1");
    frame.SetPos({100, 100, 301, 201}, false);

    BITMAPINFO info = {};
    // The negative height makes a top-down DIB, so bits[y * 400 + x] is row y counted from the
    // top.
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), 400, -300, 1, 32, BI_RGB};
    DWORD* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, reinterpret_cast<void**>(&bits), nullptr, 0);
    ASSERT_NE(bitmap, nullptr);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    frame.PaintBorder(dc);
    // Flushes GDI's batched drawing so the bits hold every painted pixel before they are read.
    GdiFlush();
    // Only the RGB bytes are compared, so whatever GDI leaves in the alpha byte does not matter.
    auto painted = [&](int x, int y) { return (bits[y * 400 + x] & 0xFFFFFF) == (kBorder & 0xFFFFFF); };

    const struct {
        POINT at;
        bool painted;
        const char* what;
    } probes[] = {
        {{103, 103}, true, "top-left square"},     {{200, 104}, true, "top square"},
        {{297, 104}, true, "top-right square"},    {{104, 150}, true, "left square"},
        {{296, 150}, true, "right square"},        {{103, 197}, true, "bottom-left square"},
        {{200, 196}, true, "bottom square"},       {{297, 197}, true, "bottom-right square"},
        {{130, 104}, true, "the outline's top"},   {{104, 125}, true, "the outline's left"},
        {{200, 150}, false, "the middle"},         {{197, 147}, false, "the middle zone's square"},
        {{130, 150}, false, "inside the outline"}, {{130, 102}, false, "between the squares, outside the outline"},
        {{99, 150}, false, "outside the frame"},   {{301, 150}, false, "right of the frame"},
    };
    for (const auto& p : probes) EXPECT_EQ(painted(p.at.x, p.at.y), p.painted) << p.what;
    // The original bitmap is put back in the DC before the DC and the bitmap are deleted.
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bitmap);
}
