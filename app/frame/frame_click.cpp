// The main window's click table: each control name (also those of the controls
// inside its pop-up menus, which hand their clicks on to this window) and the
// command it runs. Names are compared whole and case-sensitively; a name that is
// not here does nothing.
#include "app/layouts/main_audio_menu_names.h"
#include "app/layouts/main_lists_names.h"
#include "app/layouts/main_names.h"
#include "app/layouts/main_sel_menu_names.h"
#include "app/recording_ui/toolbar_wnd.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/record_globals.h"
#include "common/text_convert.h"
#include "shell/custom_messages.h"

using namespace DuiLib;

namespace {

// The source tag shared by this file's log lines, including the refusal that RefuseAreaChange
// writes for an area command clicked while recording.
constexpr char kOnClick[] = "CVistrelFrame::OnClick";

// The clicked control's name, as the log line of a click that says what it did.
void LogClick(const CDuiString& name) { LogBoth(kOnClick, "%s", WideToUtf8(name.Str()).c_str()); }

// The commands that choose the record area or mode: a recording under way keeps
// its own (a menu left open across the record hotkey is still clicked).
const LayoutName* const kAreaCommands[] = {&main_names::kBtnAllScreen,
                                           &main_names::kBtnPartRecord,
                                           &main_names::kSelSet,
                                           &main_names::kMonitorSet,
                                           &main_names::kBtnGameRecord,
                                           &main_names::kBtnAudioRecord,
                                           &main_sel_menu_names::kMenuSelFull,
                                           &main_sel_menu_names::kMenuSelHd,
                                           &main_sel_menu_names::kMenuSelSd,
                                           &main_sel_menu_names::kMenuSelT1,
                                           &main_sel_menu_names::kMenuSelT2,
                                           &main_sel_menu_names::kMenuSelT3,
                                           &main_sel_menu_names::kMenuSelCustom};

// Scans all thirteen entries of kAreaCommands in turn and compares whole names with CDuiString
// equality; the first match returns true, and a name found in none returns false.
bool IsAreaCommand(const CDuiString& name) {
    for (const LayoutName* entry : kAreaCommands)
        if (name == entry->name) return true;
    return false;
}

}  // namespace

// Dispatch has two steps. A recording under way blocks area and mode commands before any table
// lookup; any other name is then looked up in kCommands and runs at most one command.
void CVistrelFrame::OnClick(TNotifyUI& msg) {
    // A notification without a sender has no name to match, so it is dropped before GetName could
    // be called on null.
    if (!msg.pSender) return;
    const CDuiString name = msg.pSender->GetName();
    // The gate comes before the table, so it blocks the main-window buttons and the area-menu
    // items alike. For example, clicking kMenuSelHd during a recording closes m_pSelMenu and
    // refuses the change, and ChooseAreaPreset is never reached.
    if (IsAreaCommand(name) && IsRecordingUnderWay()) {
        // The area menu may still be open (the hotkey case above), so it is closed before
        // refusing; otherwise it would stay up over the recording.
        if (m_pSelMenu) m_pSelMenu->Close();
        return RefuseAreaChange(kOnClick);
    }
    using Command = void (*)(CVistrelFrame&, const CDuiString&);
    // Built once, on the first click, and kept for the life of the process; each entry holds a
    // reference to its LayoutName, not a copy of the name.
    static const struct {
        const LayoutName& entry;
        Command run;
    } kCommands[] = {
        {main_names::kBtnClose,
         [](CVistrelFrame& f, const CDuiString& n) {
             // The close and stop buttons are the only entries that log the clicked name, and they
             // log it before the command runs.
             LogClick(n);
             f.OnCloseButton();
         }},
        {main_names::kBtnMini,
         [](CVistrelFrame& f, const CDuiString&) { f.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {main_names::kBtnPause,
         [](CVistrelFrame& f, const CDuiString&) { f.PauseOrResume(CVistrelFrame::PauseAsker::kMainButton); }},
        {main_names::kBtnStop,
         [](CVistrelFrame& f, const CDuiString& n) {
             // Logged before StopByUser, so the log shows the click even if stopping fails or
             // takes a while.
             LogClick(n);
             f.StopByUser();
         }},
        {main_names::kStart, [](CVistrelFrame& f, const CDuiString&) { f.OnClickStartRecord(); }},
        {main_names::kBtnAllScreen, [](CVistrelFrame& f, const CDuiString&) { f.SelectFullScreen(); }},
        {main_names::kBtnPartRecord, [](CVistrelFrame& f, const CDuiString&) { f.PickCustomArea(); }},
        {main_names::kSelSet, [](CVistrelFrame& f, const CDuiString&) { f.OpenAreaMenu(); }},
        {main_names::kMonitorSet, [](CVistrelFrame& f, const CDuiString&) { f.OpenMonitorMenu(); }},
        {main_names::kAutoStop, [](CVistrelFrame& f, const CDuiString&) { f.ShowAutoStopDialog(); }},
        {main_names::kCameraSet, [](CVistrelFrame& f, const CDuiString&) { f.OpenCameraMenu(); }},
        {main_names::kMicXia, [](CVistrelFrame& f, const CDuiString&) { f.OpenMicMenu(); }},
        {main_names::kVolumeXia, [](CVistrelFrame& f, const CDuiString&) { f.OpenVolumeMenu(); }},
        {main_sel_menu_names::kMenuSelFull, [](CVistrelFrame& f, const CDuiString&) { f.ChooseWholeDesktop(); }},
        {main_sel_menu_names::kMenuSelHd, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseAreaPreset(n); }},
        {main_sel_menu_names::kMenuSelSd, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseAreaPreset(n); }},
        {main_sel_menu_names::kMenuSelT1, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseAreaPreset(n); }},
        {main_sel_menu_names::kMenuSelT2, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseAreaPreset(n); }},
        {main_sel_menu_names::kMenuSelT3, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseAreaPreset(n); }},
        {main_sel_menu_names::kMenuSelCustom, [](CVistrelFrame& f, const CDuiString&) { f.ChooseExactSize(); }},
        {main_names::kBtnGameRecord, [](CVistrelFrame& f, const CDuiString&) { f.SelectGameMode(); }},
        {main_names::kBtnAudioRecord, [](CVistrelFrame& f, const CDuiString&) { f.SelectSoundOnlyMode(); }},
        {main_names::kCamera, [](CVistrelFrame& f, const CDuiString&) { f.ToggleCamera(); }},
        {main_names::kBtnMainAudio, [](CVistrelFrame& f, const CDuiString&) { f.OpenMainAudioMenu(); }},
        {main_names::kBtnMainAudioR, [](CVistrelFrame& f, const CDuiString&) { f.OpenMainAudioMenu(); }},
        {main_audio_menu_names::kMenuMainSys, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseMainAudio(n); }},
        {main_audio_menu_names::kMenuMainMic, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseMainAudio(n); }},
        {main_audio_menu_names::kMenuMainSysMic, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseMainAudio(n); }},
        {main_audio_menu_names::kMenuMainNo, [](CVistrelFrame& f, const CDuiString& n) { f.ChooseMainAudio(n); }},
        {main_names::kBtnVideolist, [](CVistrelFrame& f, const CDuiString&) { f.ToggleFileLists(); }},
        {main_names::kBtnSet, [](CVistrelFrame& f, const CDuiString&) { f.ShowSettingDialog(0); }},
        {main_names::kMainSpotlight,
         [](CVistrelFrame& f, const CDuiString&) {
             // LiveToolbar gives null when the toolbar window is gone, so the spotlight click then
             // does nothing.
             if (CToolbarWnd* toolbar = f.LiveToolbar()) toolbar->ToggleSpotlight();
         }},
        {main_names::kMainJietu, [](CVistrelFrame& f, const CDuiString&) { f.OnRecordScreenshot(); }},
        {main_names::kMainDraw,
         [](CVistrelFrame& f, const CDuiString&) {
             // Same rule as the spotlight: no live toolbar window, no drawing toolbar toggle.
             if (CToolbarWnd* toolbar = f.LiveToolbar()) toolbar->ToggleDrawToolbar();
         }},
        {main_names::kMainReturn,
         [](CVistrelFrame& f, const CDuiString&) { f.PostMessage(WM_SYSCOMMAND, SC_MINIMIZE, 0); }},
        {main_lists_names::kOptVideoInfo, [](CVistrelFrame& f, const CDuiString&) { f.ShowListPage(true); }},
        {main_lists_names::kOptPicInfo, [](CVistrelFrame& f, const CDuiString&) { f.ShowListPage(false); }},
        {main_names::kMic,
         [](CVistrelFrame& f, const CDuiString&) { f.ToggleSoundMute(f.MicControls(), kSourceMicrophone); }},
        {main_names::kVolume,
         [](CVistrelFrame& f, const CDuiString&) { f.ToggleSoundMute(f.VolumeControls(), kSourceSystemSound); }},
        {main_names::kPlanTask, [](CVistrelFrame& f, const CDuiString&) { f.OpenPlanTaskWindow(); }},
    };
    // Entries are tried in table order. The first one whose name equals the sender's runs, and the
    // loop returns at once.
    for (const auto& command : kCommands) {
        if (name == command.entry.name) {
            // The name is passed on so that shared handlers such as ChooseAreaPreset and
            // ChooseMainAudio can tell which menu item was picked.
            command.run(*this, name);
            return;
        }
    }
}
