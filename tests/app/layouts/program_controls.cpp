/*
 * Maps a layout tag to a new instance of one of the programs' own controls. It tries the app's
 * control factory first, then a fixed set of tag names, then the clock-field factory, then the
 * picker's tags, and returns null for a tag none of them knows.
 */
#include "tests/app/layouts/program_controls.h"

#include <cwchar>

#include "app/controls/app_controls.h"
#include "app/recording_ui/countdown_ui.h"
#include "overlay/region/drag_btn_ui.h"
#include "overlay/region/sel_area_ui.h"
#include "overlay/spotlight/spotlight_ui.h"
#include "picker/canvas_ui.h"
#include "picker/layouts/snapwick_names.h"
#include "picker/magnifier_ui.h"
#include "settings/hotkeys/hotkey_label.h"
#include "ui/controls/clock_field_controls.h"

using namespace DuiLib;

namespace layout_tests {

// The order of the checks decides which control a tag gets: a tag CreateAppControl knows is made
// there, even if a later comparison also matches it, and wcscmp matches only the exact,
// case-sensitive tag.
CControlUI* MakeProgramControl(LPCTSTR tag) {
    if (CControlUI* control = CreateAppControl(tag)) return control;
    if (wcscmp(tag, L"CountdownUI") == 0) return new CCountdownUI;
    if (wcscmp(tag, L"SelArea") == 0) return new CSelAreaUI;
    if (wcscmp(tag, L"DragBtn") == 0) return new CDragBtnUI;
    if (wcscmp(tag, L"HotkeyLabel") == 0) return new HotkeyLabel;
    if (CControlUI* control = CreateClockFieldControl(tag)) return control;
    if (wcscmp(tag, L"SpotlightUI") == 0) return new CSpotlightUI;
    if (wcscmp(tag, snapwick_names::kCanvasInterface) == 0) return new CCanvasUI;
    if (wcscmp(tag, snapwick_names::kCanvasContainerInterface) == 0) return new CCanvasContainerUI;
    if (wcscmp(tag, snapwick_names::kMagnifierInterface) == 0) return new CMagnifierUI;
    // Null tells the caller that the tag names none of the programs' controls.
    return nullptr;
}

}  // namespace layout_tests
