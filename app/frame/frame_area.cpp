// The record area commands: the area menu with its presets, the whole desktop
// and the exact-size dialog, the monitor menu, and region mode. Each ends by
// writing g_rcSnapwick and posting WM_APPLY_RECORD_AREA. UI thread only.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cwchar>

#include "app/area/area_presets.h"
#include "app/device_menu_entry.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/record_globals.h"
#include "common/text_convert.h"
#include "overlay/region/sel_area_wnd.h"
#include "overlay/region_size/sel_setting_dlg.h"
#include "shell/custom_messages.h"

using namespace DuiLib;

namespace {

constexpr POINT kMenuOffset = {-94, 27};  // from the arrow's top-left
// Used only to keep the area menu inside the desktop; the menu's width is then set from
// kAreaMenuWidth.
constexpr SIZE kAreaMenuSize = {156, 224};
constexpr int kAreaMenuWidth = 176;
constexpr int kMonitorMenuWidth = 120;
// In layout units; the monitor menu's height is this times the shown rows.
constexpr int kDeviceRowHeight = 26;
constexpr int kDeviceMenuRows = 5;  // more rows scroll

SIZE SizeOf(const RECT& r) { return {r.right - r.left, r.bottom - r.top}; }

bool SameSize(SIZE a, SIZE b) { return a.cx == b.cx && a.cy == b.cy; }

// The menu's top-left kept inside the desktop.
POINT KeepMenuInside(POINT pt, const RECT& desktop, const CDpiScale& scale) {
    // Bottom and right are clamped first, then left, so a menu wider than the desktop starts at
    // its left edge; the top is never clamped. Example at scale 1, desktop {0,0,1920,1080}, pt
    // {1850,1000}: y becomes 856 and x becomes 1764.
    const SIZE menu = scale.Scale(kAreaMenuSize);
    if (pt.y + menu.cy > desktop.bottom) pt.y = desktop.bottom - menu.cy;
    if (pt.x + menu.cx > desktop.right) pt.x = desktop.right - menu.cx;
    if (pt.x < desktop.left) pt.x = desktop.left;
    return pt;
}

// Returns null when there is no menu, no item of that name, or an item that is not an option.
COptionUI* MenuOption(CMenuWnd* menu, LPCTSTR name) {
    CControlUI* item = menu ? menu->FindControl(name) : nullptr;
    return item ? static_cast<COptionUI*>(item->GetInterface(kOptionInterface)) : nullptr;
}

}  // namespace

void CVistrelFrame::OpenAreaMenu() {
    // Opens the menu at the arrow's DPI-scaled offset, converted to screen coordinates.
    CControlUI* arrow = m_pSelSet;
    if (!arrow) return;
    const POINT offset = m_PaintManager.GetDpiScale().Scale(kMenuOffset);
    POINT pt = {arrow->GetPos().left + offset.x, arrow->GetPos().top + offset.y};
    ClientToScreen(m_hWnd, &pt);
    ShowAreaMenu(pt.x, pt.y);
}

void CVistrelFrame::ShowAreaMenu(int x, int y) {
    // Any earlier area menu object is deleted first. CreateMenu writes the new one into
    // m_pSelMenu, and a null there means it failed.
    delete m_pSelMenu;
    const CDpiScale& scale = m_PaintManager.GetDpiScale();
    const POINT pt = KeepMenuInside({x, y}, LogicalDesktop(), scale);
    CMenuWnd::CreateMenu(nullptr, L"main_sel_menu.xml", pt, &m_PaintManager, nullptr,
                         eMenuAlignment_Left | eMenuAlignment_Top, &m_pSelMenu);
    if (!m_pSelMenu) {
        LogBoth("CVistrelFrame::ShowAreaMenu", "main_sel_menu.xml could not be shown error");
        return;
    }
    // ResizeMenu lays the menu out first; the width is then forced to kAreaMenuWidth while the
    // height it computed is kept.
    m_pSelMenu->ResizeMenu();
    RECT client = {};
    GetClientRect(m_pSelMenu->GetHWND(), &client);
    m_pSelMenu->ResizeClient(scale.Scale(kAreaMenuWidth), client.bottom - client.top);
    FillAreaMenu();
}

// The desktop's item shows its size; the presets show the labels for the
// desktop's width and keep their size texts as user data.
void CVistrelFrame::FillAreaMenu() {
    // The presets depend on the width of the whole desktop. The marked item depends on how the
    // current area's size compares with the desktop.
    const SIZE desktop = SizeOf(m_rcMonitorUnion);
    const AreaPresets& presets = PresetsForDesktopWidth(desktop.cx);
    const wchar_t* marked = MarkedAreaItem(SizeOf(g_rcSnapwick), desktop, presets);
    // At most one item ends up selected, the one named by marked; every other item is unselected,
    // and none when marked is null.
    auto mark = [marked](COptionUI* option, LPCTSTR item) {
        option->Selected(marked && wcscmp(marked, item) == 0, false);
    };
    if (COptionUI* full = MenuOption(m_pSelMenu, kAreaItemFull)) {
        wchar_t text[64];
        // Example: a 3840x1080 union reads "3840x1080" followed by the full-screen label.
        swprintf(text, 64, L"%ldx%ld (全屏)", desktop.cx, desktop.cy);
        full->SetText(text);
        mark(full, kAreaItemFull);
    }
    for (const AreaPreset& preset : presets) {
        COptionUI* option = MenuOption(m_pSelMenu, preset.item);
        if (!option) continue;
        option->SetText(preset.label);
        // The size text kept here is what ChooseAreaPreset reads back when the item is chosen.
        option->SetUserData(preset.size);
        mark(option, preset.item);
    }
}

void CVistrelFrame::CloseAreaMenu() {
    // The click is still being handed out by the menu: it closes by message.
    if (m_pSelMenu) m_pSelMenu->Close();
}

void CVistrelFrame::ChooseAreaPreset(const CDuiString& item) {
    COptionUI* option = MenuOption(m_pSelMenu, item);
    // The size is read before the menu closes. An unknown item gives empty text, and so an empty
    // area from PresetRect.
    const CDuiString size = option ? option->GetUserData() : CDuiString();
    CloseAreaMenu();
    g_rcSnapwick = PresetRect(size);
    // wParam is 0 here; it is 1 for the whole desktop, a monitor, or an exact size equal to the
    // desktop.
    PostMessage(WM_APPLY_RECORD_AREA, 0, 0);
    SelectRegionMode();
}

void CVistrelFrame::ChooseWholeDesktop() {
    CloseAreaMenu();
    // The union of all monitors, not a single monitor.
    g_rcSnapwick = m_rcMonitorUnion;
    PostMessage(WM_APPLY_RECORD_AREA, 1, 0);
    SelectRegionMode();
}

RECT CVistrelFrame::PresetRect(LPCTSTR text) const {
    // No text, or text without an 'x', gives the empty rectangle.
    if (!text || !wcschr(text, L'x')) return {0, 0, 0, 0};
    return CentreNewArea(ParsePresetSize(text));
}

// Centred on the monitor under the main window's top-right corner when the
// remembered custom size fits it, else on the desktop; in physical pixels, so
// that a preset's size is the recording's.
RECT CVistrelFrame::CentreNewArea(SIZE size) const {
    RECT window = {};
    GetWindowRect(m_hWnd, &window);
    // MONITOR_DEFAULTTONEAREST always yields a monitor. If no entry of m_monitors has it, monitor
    // stays empty.
    HMONITOR nearest = MonitorFromPoint({window.right, window.top}, MONITOR_DEFAULTTONEAREST);
    RECT monitor = {0, 0, 0, 0};
    for (const MonitorInfo& m : m_monitors) {
        if (m.monitor == nearest) monitor = MonitorRect(m);
    }
    return CentreAreaSize(size, m_rcMonitorUnion, monitor, {m_selAreaWidth, m_selAreaHeight});
}

void CVistrelFrame::ChooseExactSize() {
    CloseAreaMenu();
    SelSettingDlg dialog;
    dialog.SetAspect(m_aspectMode);
    // Created as a child of the main window, then shown modally.
    if (!dialog.Create(m_hWnd, L"SelSettingDialog", kSelSettingStyle, kSelSettingExStyle)) {
        LogBoth("CVistrelFrame::ChooseExactSize", "the size dialog could not be created error");
        return;
    }
    // Any result other than 1 is taken as a cancel and changes nothing, not even the aspect mode.
    if (dialog.ShowDialog(m_hWnd, IsWindowVisible(m_hWnd) != FALSE) != 1) return;
    // Kept only on a confirm, so the next dialog starts with this aspect mode.
    m_aspectMode = dialog.GetAspect();
    ApplyExactSize(dialog.GetSize());
}

// The same size, or one larger than the desktop, leaves the area as it is and
// only shows the region frame again.
void CVistrelFrame::ApplyExactSize(SIZE size) {
    // While recording, the change is refused and nothing else happens, region mode included.
    if (IsRecordingUnderWay()) return RefuseAreaChange("CVistrelFrame::ApplyExactSize");
    const SIZE desktop = SizeOf(m_rcMonitorUnion);
    // Example with a 1920x1080 desktop and a 1280x720 area: 1280x720 or 2000x800 keep the area;
    // 800x600 is centred and posted with 0; 1920x1080 is posted with 1.
    const bool keep = SameSize(size, SizeOf(g_rcSnapwick)) || size.cx > desktop.cx || size.cy > desktop.cy;
    if (!keep) {
        g_rcSnapwick = CentreNewArea(size);
        PostMessage(WM_APPLY_RECORD_AREA, SameSize(size, desktop) ? 1 : 0, 0);
    }
    SelectRegionMode();
    // ApplySelAreaRule is called directly because no WM_APPLY_RECORD_AREA was posted in this case.
    if (keep) ApplySelAreaRule();
}

void CVistrelFrame::SelectRegionMode() {
    g_userSelMode = kSelModeRegion;
    AddRecordSource(kSourceScreen);
    // Selected(true) is called only when the region button is not already selected.
    if (m_pBtnPartRecord && !m_pBtnPartRecord->IsSelected()) m_pBtnPartRecord->Selected(true);
}

void CVistrelFrame::OpenMonitorMenu() {
    CControlUI* arrow = m_pMonitorSet;
    // With fewer than two monitors the menu never opens, and the old menu is deleted only when a
    // new one is about to be made.
    if (!arrow || m_monitors.size() < 2) return;
    delete m_pMonitorMenu;
    const POINT offset = m_PaintManager.GetDpiScale().Scale(kMenuOffset);
    POINT pt = {arrow->GetPos().left + offset.x, arrow->GetPos().top + offset.y};
    ClientToScreen(m_hWnd, &pt);
    CMenuWnd::CreateMenu(nullptr, L"monitor_menu.xml", pt, &m_PaintManager, nullptr,
                         eMenuAlignment_Left | eMenuAlignment_Top, &m_pMonitorMenu);
    if (!m_pMonitorMenu) return;
    CMenuUI* items = m_pMonitorMenu->GetMenuUI();
    // The menu's first item holds the list. If the layout lacks it, the menu still opens and is
    // resized, just unfilled.
    CControlUI* first = items ? items->GetItemAt(0) : nullptr;
    auto* element = first ? static_cast<CContainerUI*>(first->GetInterface(kContainerInterface)) : nullptr;
    if (element) FillMonitorMenu(element);
    m_pMonitorMenu->ResizeMenu();
}

void CVistrelFrame::FillMonitorMenu(CContainerUI* element) {
    CControlUI* first = element->GetItemAt(0);
    auto* list = first ? static_cast<CContainerUI*>(first->GetInterface(kContainerInterface)) : nullptr;
    if (list) {
        for (const MonitorInfo& m : m_monitors) {
            // Each option's text is the monitor name, which OnMonitorMenuItem reads back with
            // GetText.
            COptionUI* option = MakeDeviceMenuEntry(m.name, L"monitor", m_pMonitorMenu);
            list->Add(option);
            option->Selected(m.name == m_strMonitorSel, false);
            option->OnNotify += MakeDelegate(this, &CVistrelFrame::OnMonitorMenuItem);
        }
    }
    // At most kDeviceMenuRows rows are shown. For example, seven monitors give 5 × 26 = 130 layout
    // units and the rest scroll; two give 52.
    const int rows = std::min(static_cast<int>(m_monitors.size()), kDeviceMenuRows);
    const CDpiScale& scale = element->GetDpiScale();
    element->SetFixedWidth(scale.Scale(kMonitorMenuWidth));
    element->SetFixedHeight(scale.Scale(kDeviceRowHeight * rows));
}

bool CVistrelFrame::OnMonitorMenuItem(TNotifyUI* msg) {
    // Only selection changes are handled, and the method returns false in every case.
    if (!msg || msg->sType != DUI_MSGTYPE_SELECTCHANGED || !msg->pSender) return false;
    if (IsRecordingUnderWay())
        RefuseAreaChange("CVistrelFrame::OnMonitorMenuItem");
    else
        ChooseMonitor(msg->pSender->GetText().Str());
    // The sender's tag is taken as the menu window and closed, after either the choice or the
    // refusal.
    if (auto* menu = reinterpret_cast<CMenuWnd*>(msg->pSender->GetTag())) menu->Close();
    return false;
}

// The chosen monitor becomes what full-screen mode records; a name no monitor
// has gives an empty area.
void CVistrelFrame::ChooseMonitor(const std::wstring& name) {
    // The name is stored even when no monitor matches it.
    m_strMonitorSel = name;
    printf("monitor_sel=%s\n", WideToUtf8(name).c_str());
    RECT area = {0, 0, 0, 0};
    for (const MonitorInfo& m : m_monitors) {
        if (m.name == name) area = MonitorRect(m);
    }
    // The record area and the full-screen rectangle both take the monitor's rectangle.
    g_rcSnapwick = area;
    m_rcFullScreen = area;
    // Only queued here. The message is handled after this method has already set full-screen mode
    // and the buttons.
    PostMessage(WM_APPLY_RECORD_AREA, 1, 0);
    g_userSelMode = kSelModeFullScreen;
    if (m_pBtnAllScreen) m_pBtnAllScreen->Selected(true);
    // In full-screen mode the region window's drag button is hidden.
    if (m_pSelAreaWnd) m_pSelAreaWnd->HideDragButton();
    AddRecordSource(kSourceScreen);
}
