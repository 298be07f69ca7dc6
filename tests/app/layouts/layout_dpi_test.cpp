// Every layout of both programs' skins on a display of the test environment's
// scale (LogPixels, VISTREL_DPI: 96, 120, 144 or 192; one run per scale) against
// the same layout drawn at 96 DPI in the same process: windows, control
// rectangles and fonts scaled, images at the display's scale, and a window
// taken to another DPI by WM_DPICHANGED.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "common/text_convert.h"
#include "overlay/region/sel_area_ui.h"
#include "tests/app/layouts/program_controls.h"
#include "tests/app/layouts/skin_files.h"
#include "tests/ui/ui_test_support.h"

using namespace DuiLib;
using ui_test::TestWindow;

namespace {

constexpr int kVistrelSkin = 143;
constexpr int kSnapwickSkin = 102;
constexpr SIZE kUnsizedWindow = {640, 400};  // layout units, for layouts without a size

// The display's DPI the test environment set (LogPixels).
int DisplayDpi() {
    const char* dpi = std::getenv("VISTREL_DPI");
    return dpi && *dpi ? std::atoi(dpi) : CDpiScale::kLayoutDpi;
}

// Another DPI to go to: the display's, or 144 on a display at 96.
int OtherDpi() { return DisplayDpi() == CDpiScale::kLayoutDpi ? 144 : DisplayDpi(); }

std::string Text(const std::wstring& text) { return WideToUtf8(text); }

// Points the library at one of the skins this program carries.
void UseSkin(int resource) {
    static int current = 0;
    ui_test::EnsureTestSkin();
    if (current == resource) return;
    current = resource;
    CPaintManagerUI::RemoveAllSharedImages();
    HINSTANCE module = GetModuleHandleW(nullptr);
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(resource), L"ZIP");
    ASSERT_NE(found, nullptr);
    CPaintManagerUI::SetResourceZip(LockResource(LoadResource(module, found)), SizeofResource(module, found));
    CResourceManager::GetInstance()->ResetResourceMap();
    CResourceManager::GetInstance()->LoadResource(L"res.xml");
}

struct SkinLayout {
    int skin;
    std::wstring file;
};

std::vector<SkinLayout> EveryLayout() {
    std::vector<SkinLayout> all;
    for (const wchar_t* file : skin_files::kVistrelLayouts) all.push_back({kVistrelSkin, file});
    for (const wchar_t* file : skin_files::kSnapwickLayouts) all.push_back({kSnapwickSkin, file});
    return all;
}

// A layout's window at a DPI (0: its display's), its client the layout's size
// (or kUnsizedWindow) at that DPI.
std::unique_ptr<TestWindow> OpenAt(const SkinLayout& layout, int dpi) {
    UseSkin(layout.skin);
    auto window = std::make_unique<TestWindow>(layout.file, L"LayoutDpiTestWindow");
    window->makeControl = layout_tests::MakeProgramControl;
    window->dpi = dpi;
    if (!window->Open(0, 0)) return nullptr;
    const CDpiScale& scale = window->Pm().GetDpiScale();
    SIZE init = window->Pm().GetInitSize();
    if (init.cx <= 0 || init.cy <= 0) init = scale.Scale(kUnsizedWindow);
    window->ResizeClient(init.cx, init.cy);
    window->Pm().UpdateLayout();
    return window;
}

std::vector<CControlUI*> EveryControl(CPaintManagerUI& pm) {
    std::vector<CControlUI*> all;
    if (!pm.GetRoot()) return all;
    pm.GetRoot()->FindControl(
        [](CControlUI* control, LPVOID data) -> CControlUI* {
            static_cast<std::vector<CControlUI*>*>(data)->push_back(control);
            return nullptr;
        },
        &all, UIFIND_ALL);
    return all;
}

std::string Where(const SkinLayout& layout, CControlUI* control, size_t index) {
    return Text(layout.file) + ": control " + std::to_string(index) + " \"" + ui_test::Narrow(control->GetName()) +
           "\" (" + ui_test::Narrow(control->GetClass()) + ")";
}

// Each edge of got lies within a pixel of the 96-DPI edge scaled.
void ExpectScaledRect(const RECT& at96, const RECT& got, double factor, const std::string& where) {
    const long want[4] = {at96.left, at96.top, at96.right, at96.bottom};
    const long have[4] = {got.left, got.top, got.right, got.bottom};
    for (int i = 0; i < 4; ++i)
        EXPECT_LE(std::abs(have[i] - want[i] * factor), 1.0)
            << where << ": edge " << i << " is " << have[i] << ", at 96 DPI " << want[i] << " (x" << factor << ")";
}

// Every visible control of window lies where the 96-DPI one does, scaled.
void ExpectLaidOutAsAt96(const SkinLayout& layout, TestWindow& at96, TestWindow& window) {
    const double factor = window.Pm().GetDpiScale().Factor();
    ExpectScaledRect(RECT{0, 0, at96.Pm().GetClientSize().cx, at96.Pm().GetClientSize().cy},
                     RECT{0, 0, window.Pm().GetClientSize().cx, window.Pm().GetClientSize().cy}, factor,
                     Text(layout.file) + ": the window's client");
    const std::vector<CControlUI*> reference = EveryControl(at96.Pm()), controls = EveryControl(window.Pm());
    ASSERT_EQ(controls.size(), reference.size()) << Text(layout.file);
    for (size_t i = 0; i < controls.size(); ++i) {
        // The region frame's control covers its window in the screen's pixels.
        if (!reference[i]->IsVisible() || reference[i]->GetInterface(kSelAreaInterface)) continue;
        ExpectScaledRect(reference[i]->GetPos(), controls[i]->GetPos(), factor, Where(layout, controls[i], i));
    }
}

// The fonts of the layout: asked at the window's DPI, and as tall as at 96
// DPI scaled, within a pixel.
void ExpectFontsScaled(const SkinLayout& layout, TestWindow& at96, TestWindow& window) {
    const CDpiScale& scale = window.Pm().GetDpiScale();
    for (int id = -1; id < 8; ++id) {
        TFontInfo* ref = at96.Pm().GetFontInfo(id);
        TFontInfo* font = window.Pm().GetFontInfo(id);
        ASSERT_TRUE(ref && font && font->hFont) << Text(layout.file) << ": font " << id;
        LOGFONTW lf = {};
        ASSERT_NE(GetObjectW(font->hFont, sizeof(lf), &lf), 0);
        const std::string where = Text(layout.file) + ": font " + std::to_string(id);
        EXPECT_EQ(lf.lfHeight, -scale.Scale(ref->iSize)) << where;
        EXPECT_LE(std::abs(font->tm.tmHeight - ref->tm.tmHeight * scale.Factor()), 1.0 + 0.05 * font->tm.tmHeight)
            << where << ": " << font->tm.tmHeight << " pixels high, at 96 DPI " << ref->tm.tmHeight;
    }
}

}  // namespace

TEST(LayoutDpi, WindowsTakeTheDisplaysDpi) {
    UseSkin(kVistrelSkin);
    EXPECT_EQ(CDpiScale::OfSystem(), DisplayDpi());
    TestWindow window(L"msg_tip.xml");
    ASSERT_TRUE(window.Open());
    EXPECT_EQ(window.Pm().GetDpiScale().Dpi(), DisplayDpi());
}

TEST(LayoutDpi, EveryLayoutIsItsLayoutAt96DpiScaled) {
    for (const SkinLayout& layout : EveryLayout()) {
        std::unique_ptr<TestWindow> at96 = OpenAt(layout, CDpiScale::kLayoutDpi);
        std::unique_ptr<TestWindow> window = OpenAt(layout, 0);
        ASSERT_TRUE(at96 && window) << Text(layout.file) << " does not build";
        ExpectLaidOutAsAt96(layout, *at96, *window);
        ExpectFontsScaled(layout, *at96, *window);
    }
}

TEST(LayoutDpi, AWindowTakenToAnotherDpiTakesTheSuggestedPlaceAndIsLaidOutAgain) {
    const SkinLayout layouts[] = {{kVistrelSkin, L"main.xml"},
                                  {kVistrelSkin, L"setting.xml"},
                                  {kVistrelSkin, L"toolbar.xml"},
                                  {kVistrelSkin, L"plan_add_task.xml"}};
    for (const SkinLayout& layout : layouts) {
        std::unique_ptr<TestWindow> at96 = OpenAt(layout, CDpiScale::kLayoutDpi);
        std::unique_ptr<TestWindow> moved = OpenAt(layout, CDpiScale::kLayoutDpi);
        ASSERT_TRUE(at96 && moved) << Text(layout.file);
        // What the system suggests: the window's size at the new DPI, about where it was.
        const CDpiScale other(OtherDpi());
        RECT before = {};
        GetWindowRect(*moved, &before);
        const RECT suggested = {before.left + 7, before.top + 5,
                                before.left + 7 + other.Scale(before.right - before.left),
                                before.top + 5 + other.Scale(before.bottom - before.top)};
        SendMessageW(*moved, WM_DPICHANGED, MAKEWPARAM(OtherDpi(), OtherDpi()), reinterpret_cast<LPARAM>(&suggested));
        RECT after = {};
        GetWindowRect(*moved, &after);
        EXPECT_TRUE(EqualRect(&after, &suggested)) << Text(layout.file) << ": the window is not where suggested";
        EXPECT_EQ(moved->Pm().GetDpiScale().Dpi(), OtherDpi()) << Text(layout.file);
        ExpectLaidOutAsAt96(layout, *at96, *moved);
        ExpectFontsScaled(layout, *at96, *moved);
        EXPECT_EQ(moved->Pm().GetPaintOffscreenSize().cx, 0) << "the old buffer went";
        moved->PaintNow();
        EXPECT_EQ(moved->Pm().GetPaintOffscreenSize().cx, after.right - after.left) << "a new buffer of the new size";
    }
}

// Every image of both skins comes at the window's scale; at 1.5x and 2x from
// the set the skin has for it, not from a smaller one made larger.
TEST(LayoutDpi, ImagesComeAtTheWindowsScale) {
    for (int skin : {kVistrelSkin, kSnapwickSkin}) {
        const std::vector<skin_files::SkinImage> images =
            skin == kVistrelSkin ? std::vector<skin_files::SkinImage>(std::begin(skin_files::kVistrelImages),
                                                                      std::end(skin_files::kVistrelImages))
                                 : std::vector<skin_files::SkinImage>(std::begin(skin_files::kSnapwickImages),
                                                                      std::end(skin_files::kSnapwickImages));
        SkinLayout any = {skin, skin == kVistrelSkin ? L"msg_tip.xml" : L"Snapwick.xml"};
        std::unique_ptr<TestWindow> ref = OpenAt(any, CDpiScale::kLayoutDpi);
        std::unique_ptr<TestWindow> window = OpenAt(any, 0);
        ASSERT_TRUE(ref && window);
        const CDpiScale& scale = window->Pm().GetDpiScale();
        for (const skin_files::SkinImage& image : images) {
            const TImageInfo* one = ref->Pm().GetImageEx(image.file);
            const TImageInfo* scaled = window->Pm().GetImageEx(image.file);
            ASSERT_TRUE(one && scaled) << Text(image.file);
            EXPECT_EQ(scaled->nX, scale.Scale(one->nX)) << Text(image.file);
            EXPECT_EQ(scaled->nY, scale.Scale(one->nY)) << Text(image.file);
            const bool drawnForIt =
                scale.Dpi() == 96 || (scale.Dpi() == 144 && image.has150) || (scale.Dpi() == 192 && image.has200);
            EXPECT_EQ(scaled->bScaled, !drawnForIt) << Text(image.file);
            CPaintManagerUI::RemoveAllSharedImages();  // the countdown's frames alone are hundreds of MB
        }
    }
}
