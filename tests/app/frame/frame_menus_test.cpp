// The close prompt answered by real clicks (the remembered choice in "Tessel.ini"
// [MainPanel]), the tray's items, and the file lists' right-click menu with its
// enabling rules and commands on real files.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/lists/file_lists.h"
#include "app/startup.h"
#include "common/record_globals.h"
#include "common/setting_data.h"
#include "engine/vistreler.h"
#include "shell/custom_messages.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/app/frame/main_window_fixture.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/armed_setup.h"
#include "tests/support/test_support.h"
#include "tests/ui/ui_test_support.h"

using namespace frame_test;
using namespace DuiLib;

namespace {

// Clicks the control's centre with real mouse messages; an unknown name does nothing, so a script
// step naming a missing control is passed over silently.
void ClickControl(WindowImplBase* window, LPCTSTR name) {
    CControlUI* control = window->FindControl(name);
    if (!control) return;
    // Layout first so GetPos is current.
    window->GetPaintManager()->UpdateLayout();
    const RECT rc = control->GetPos();
    ui_test::ClickAt(window->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// Same target as ClickControl, but the click is posted, so the modal loop running at the time
// dispatches it after the timer callback returns.
void PostClickOn(WindowImplBase* window, LPCTSTR name) {
    CControlUI* control = window->FindControl(name);
    if (!control) return;
    window->GetPaintManager()->UpdateLayout();
    const RECT rc = control->GetPos();
    ui_test::PostClick(window->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

// False when the control is missing or is not an option.
bool IsSelectedIn(WindowImplBase* window, LPCTSTR name) {
    CControlUI* control = window->FindControl(name);
    auto* option = control ? static_cast<COptionUI*>(control->GetInterface(L"Option")) : nullptr;
    return option && option->IsSelected();
}

// Answers the close prompt while its modal loop runs: each timer tick posts a
// click on the next control of the script (see ui_test::PostClick), and a prompt
// still open after the last one is closed, so the loop returns and the test
// fails instead of waiting; what the prompt showed when it opened is kept.
struct PromptScript {
    // Control names clicked one per tick, in order; next indexes the one still to click.
    std::vector<const wchar_t*> clicks;
    size_t next = 0;
    // Set on the first tick that finds the prompt visible; miniSelected and exitSelected are read
    // only then, so they show the prompt's initial state.
    bool opened = false;
    bool leftOpen = false;  // open after the script's last click
    bool miniSelected = false, exitSelected = false;
    // The window class searched for; tests set other dialog classes to reuse the script on those
    // dialogs.
    const wchar_t* windowClass = L"exitwnd";

    // Tick is a plain timer callback without user data, so it reaches the running script through
    // this pointer, which Run sets and clears.
    static PromptScript* current;
    static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
        PromptScript* s = current;
        // With no current script it still looks up the default class, but returns before touching
        // anything.
        HWND prompt = FindWindowW(s ? s->windowClass : L"exitwnd", nullptr);
        if (!s || !prompt || !IsWindowVisible(prompt)) return;
        WindowImplBase* window = WindowObject(prompt);
        if (!window) return;
        if (!s->opened) {
            s->opened = true;
            s->miniSelected = IsSelectedIn(window, L"btn_mini");
            s->exitSelected = IsSelectedIn(window, L"btn_exit");
        }
        // One click per 150 ms tick gives each click time to take effect before the next.
        if (s->next < s->clicks.size()) {
            PostClickOn(window, s->clicks[s->next++]);
        } else {
            // Closing the prompt ends its modal loop so the action returns; leftOpen records that
            // the script's clicks did not close it.
            s->leftOpen = true;
            PostMessageW(prompt, WM_CLOSE, 0, 0);
        }
    }
    // Runs action (which may open the prompt) with the script answering.
    void Run(const std::function<void()>& action) {
        // The timer is set before action because action blocks inside the prompt's modal loop, and
        // that loop dispatches the thread timer's ticks.
        current = this;
        const UINT_PTR timer = SetTimer(nullptr, 0, 150, &PromptScript::Tick);
        action();
        // Killed once action returns; a prompt that never opened leaves opened false.
        KillTimer(nullptr, timer);
        current = nullptr;
    }
};
PromptScript* PromptScript::current = nullptr;

}  // namespace

// Each test starts without ini files, so the prompt shows its first-run defaults, and ends with
// them removed and the window shown again.
class CloseRequestTest : public MainWindowTest {
protected:
    void SetUp() override {
        MainWindowTest::SetUp();
        RemoveIniFiles();
        // Sized and shown so the clicks land on visible controls.
        SetWindowPos(Hwnd(), HWND_TOP, 200, 200, 858, 300, SWP_SHOWWINDOW);
    }
    void TearDown() override {
        RemoveIniFiles();
        ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);
    }
    // The close button clicked, the prompt answered by script.
    void CloseWith(PromptScript& script) {
        script.Run([&] {
            CControlUI* close = frame->FindControl(L"btn_close");
            frame->GetPaintManager()->UpdateLayout();
            const RECT rc = close->GetPos();
            // A real click on the close button; when the prompt opens, its modal loop runs inside
            // this action.
            ui_test::ClickAt(Hwnd(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        });
        EXPECT_FALSE(script.leftOpen) << "the script's clicks closed the prompt";
        // A short pump so the window's reaction to the answer is processed before the checks.
        ui_test::Pump(50);
    }
};

// Confirming the preset tray option hides the window and writes Check_close_panel=0 with
// ExitMiniWndRemind=1, under which the prompt keeps being shown.
TEST_F(CloseRequestTest, TheFirstCloseAsksAndConfirmingHidesToTheTray) {
    PromptScript script{{L"btn_confirm"}};
    CloseWith(script);
    EXPECT_TRUE(script.opened);
    EXPECT_TRUE(script.miniSelected) << "no ini: hide to the tray is offered";
    EXPECT_FALSE(script.exitSelected);
    EXPECT_TRUE(IsWindow(Hwnd()));
    EXPECT_FALSE(IsWindowVisible(Hwnd())) << "hidden, still in the tray";
    EXPECT_TRUE(frame->IsTrayIconShown());
    EXPECT_EQ(ReadMainIni(L"MainPanel", L"Check_close_panel"), L"0");
    EXPECT_EQ(ReadMainIni(L"MainPanel", L"ExitMiniWndRemind"), L"1");
}

// Both ways out after selecting exit: nothing is written (ReadMainIni gives "<missing>") and the
// window stays visible; the next prompt offers the tray again, so the unconfirmed selection was
// not kept.
TEST_F(CloseRequestTest, CancelAndThePromptsCloseButtonChangeNothing) {
    for (const wchar_t* leave : {L"btn_cancel", L"btn_close"}) {
        PromptScript script{{L"btn_exit", leave}};
        CloseWith(script);
        EXPECT_TRUE(script.opened) << ui_test::Narrow(leave);
        EXPECT_TRUE(IsWindowVisible(Hwnd())) << "nothing happens: " << ui_test::Narrow(leave);
        EXPECT_EQ(ReadMainIni(L"MainPanel", L"Check_close_panel"), L"<missing>") << "nothing written";

        PromptScript again{{L"btn_cancel"}};
        CloseWith(again);
        EXPECT_TRUE(again.miniSelected) << "a cancelled choice does not stick";
    }
}

// Ticking "no remind" then confirming stores ExitMiniWndRemind=0 and sets the settings model's
// Check_close_panel to 0; the second close then hides with no prompt.
TEST_F(CloseRequestTest, NotAskingAgainIsRememberedAndTheSettingsModelFollows) {
    PromptScript script{{L"btn_no_remind", L"btn_confirm"}};
    CloseWith(script);
    EXPECT_FALSE(IsWindowVisible(Hwnd()));
    EXPECT_EQ(ReadMainIni(L"MainPanel", L"ExitMiniWndRemind"), L"0");
    EXPECT_EQ(CSettingData::GetInstance()->GetSettings().Check_close_panel, 0);
    // Shown again so the next close starts from a visible window.
    ShowWindow(Hwnd(), SW_SHOWNOACTIVATE);

    // Had a prompt opened, this cancel would leave the window visible and set opened.
    PromptScript none{{L"btn_cancel"}};
    CloseWith(none);
    EXPECT_FALSE(none.opened) << "not asked again";
    EXPECT_FALSE(IsWindowVisible(Hwnd())) << "hidden at once, as chosen";
}

// A main window of its own: quitting ends it.
TEST(CloseRequestQuits, ChoosingToQuitWithoutAskingAgainQuitsAndTheNextCloseQuitsAtOnce) {
    // Each round builds its own window, since quitting destroys it; ini files are removed only
    // once, so round 1 reads what round 0 wrote.
    EnsureProgramSkin();
    RemoveIniFiles();
    for (int round = 0; round < 2; ++round) {
        auto frame = std::make_unique<CVistrelFrame>();
        ASSERT_TRUE(CreateMainWindow(*frame));
        const HWND hwnd = frame->GetHWND();
        PromptScript script;
        // Round 1 has no clicks: a prompt there would be closed by the script and counted in
        // leftOpen.
        if (round == 0) script.clicks = {L"btn_exit", L"btn_no_remind", L"btn_confirm"};
        script.Run([&] {
            frame->GetPaintManager()->UpdateLayout();
            const RECT rc = frame->FindControl(L"btn_close")->GetPos();
            ui_test::ClickAt(hwnd, {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        });
        EXPECT_EQ(script.opened, round == 0) << round;
        EXPECT_FALSE(script.leftOpen) << round;
        EXPECT_FALSE(IsWindow(hwnd)) << "quit, round " << round;
        MSG msg;
        // A quit still queued would end the next message loop the test runs, so it is taken off
        // here.
        PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);  // the loop's end, when not pumped already
        EXPECT_EQ(ReadMainIni(L"MainPanel", L"Check_close_panel"), L"1");
        EXPECT_EQ(ReadMainIni(L"MainPanel", L"ExitMiniWndRemind"), L"0");
    }
    // The settings model holds 1 as well once both rounds are done.
    EXPECT_EQ(CSettingData::GetInstance()->GetSettings().Check_close_panel, 1);
    RemoveIniFiles();
    // Shared globals go back to their idle values for the tests that follow.
    g_recordSources = 0;
    g_userSelMode = kSelModeNone;
}

// The pictures list with five real files; the menu opened by real right-clicks.
class ListMenuTest : public MainWindowTest {
protected:
    // A tall window so all five rows are laid out; "opt_pic_info" switches to the pictures tab,
    // whose list is "listview_s".
    void SetUp() override {
        MainWindowTest::SetUp();
        SetWindowPos(Hwnd(), HWND_TOP, 100, 20, 858, 760, SWP_SHOWWINDOW);
        ClickName(L"opt_pic_info");
        list = static_cast<CListUI*>(frame->FindControl(L"listview_s")->GetInterface(L"List"));
        ASSERT_NE(list, nullptr);
        // Five files of 100 to 104 bytes of 'x', each added as a screenshot in order, so the list
        // holds five rows.
        for (int i = 0; i < 5; ++i) {
            const std::wstring path = folder.File(L"shot_" + std::to_wstring(i) + L".png");
            testing_support::WriteFileBytes(path, std::string(100 + i, 'x'));
            files.push_back(path);
            frame->FileLists()->AddScreenshot(path);
        }
        frame->GetPaintManager()->UpdateLayout();
    }
    // Deletes any menu still open, removes every row from the list with DeleteSelected(false), and
    // returns to the video tab, so the next test starts from an empty pictures list.
    void TearDown() override {
        delete frame->ListMenu();
        list->UnSelectAllItems();
        for (int i = 0; i < list->GetCount(); ++i) list->SelectMultiItem(i);
        frame->FileLists()->DeleteSelected(false);
        ClickName(L"opt_video_info");
    }
    void ClickName(LPCTSTR name) {
        ClickControl(frame, name);
        ui_test::Pump(50);
    }
    // Right button down and up at the row's centre, then a short pump so the menu opens.
    void RightClickRow(int row) {
        frame->GetPaintManager()->UpdateLayout();
        const RECT rc = list->GetItemAt(row)->GetPos();
        ui_test::ClickAt(Hwnd(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2}, WM_RBUTTONDOWN, WM_RBUTTONUP);
        ui_test::Pump(50);
    }
    void Select(std::initializer_list<int> rows) {
        list->UnSelectAllItems();
        for (int row : rows) list->SelectMultiItem(row);
    }
    // Indices of the rows whose element reports selected, ascending.
    std::vector<int> SelectedRows() const {
        std::vector<int> rows;
        for (int i = 0; i < list->GetCount(); ++i)
            if (static_cast<CListTextElementUI*>(list->GetItemAt(i)->GetInterface(L"ListTextElement"))->IsSelected())
                rows.push_back(i);
        return rows;
    }
    // Both expect the menu to be open and to contain the item.
    bool ItemEnabled(LPCTSTR name) { return frame->ListMenu()->FindControl(name)->IsEnabled(); }
    std::wstring ItemText(LPCTSTR name) { return frame->ListMenu()->FindControl(name)->GetText().Str(); }
    // A real click on a menu item; the item comes back as WM_MENUCLICK.
    void ChooseItem(LPCTSTR name) {
        CMenuWnd* menu = frame->ListMenu();
        ASSERT_NE(menu, nullptr);
        menu->GetPaintManager()->UpdateLayout();
        const RECT rc = menu->FindControl(name)->GetPos();
        ui_test::ClickAt(menu->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        // The menu counts as closed once ListMenu returns null; the extra pump lets the chosen
        // command's effects be processed.
        ui_test::PumpUntil([&] { return frame->ListMenu() == nullptr; });
        ui_test::Pump(100);
    }

    testing_support::TempDir folder;
    std::vector<std::wstring> files;
    CListUI* list = nullptr;
};

// A right-click on an unselected row replaces the selection with that row; on a row inside a
// multi-row selection the selection stays, and preview and rename are enabled only for a single
// row.
TEST_F(ListMenuTest, TheClickedRowIsChosenUnlessItLiesInALargerSelection) {
    const struct {
        std::vector<int> selected;
        int clicked;
        std::vector<int> after;
        bool oneRow;  // "preview" and "rename" enabled
    } cases[] = {
        {{1}, 3, {3}, true},
        {{}, 2, {2}, true},
        {{0, 1, 2}, 1, {0, 1, 2}, false},
    };
    for (const auto& c : cases) {
        list->UnSelectAllItems();
        for (int row : c.selected) list->SelectMultiItem(row);
        RightClickRow(c.clicked);
        ASSERT_NE(frame->ListMenu(), nullptr) << c.clicked;
        EXPECT_EQ(SelectedRows(), c.after) << c.clicked;
        EXPECT_EQ(ItemEnabled(L"preview"), c.oneRow) << c.clicked;
        EXPECT_EQ(ItemEnabled(L"rename"), c.oneRow) << c.clicked;
        EXPECT_TRUE(ItemEnabled(L"delete"));
        EXPECT_EQ(ItemText(L"all_sel"), L"全选");
        RECT client = {};
        GetClientRect(frame->ListMenu()->GetHWND(), &client);
        // The menu's client area must measure 100 by 160.
        EXPECT_EQ(client.right, 100);
        EXPECT_EQ(client.bottom, 160);
        // Each case deletes its menu before the next right-click.
        delete frame->ListMenu();
    }
}

// all_sel acts by its text: "全选" selects every row; with all rows selected it reads "取消全选" and
// clears them.
TEST_F(ListMenuTest, SelectAllAndClearTheSelectionByTheItemsText) {
    RightClickRow(0);
    ChooseItem(L"all_sel");
    EXPECT_EQ(SelectedRows(), (std::vector<int>{0, 1, 2, 3, 4}));
    RightClickRow(4);
    ASSERT_NE(frame->ListMenu(), nullptr);
    EXPECT_EQ(ItemText(L"all_sel"), L"取消全选") << "every row selected";
    // Five rows selected, so preview is off.
    EXPECT_FALSE(ItemEnabled(L"preview"));
    ChooseItem(L"all_sel");
    EXPECT_TRUE(SelectedRows().empty());
}

// The delete command asks first in "DelVideoFileTipWnd", answered by the script: cancel keeps all
// five rows, OK removes only the clicked row's item.
TEST_F(ListMenuTest, DeleteAsksFirstAndTakesTheChosenRowOff) {
    RightClickRow(1);
    // The row's name is kept to check afterwards that this very item is the one removed.
    const std::wstring name = list->GetItemAt(1)->GetName().Str();
    PromptScript cancel{{L"btn_cancel"}};
    cancel.windowClass = L"DelVideoFileTipWnd";
    cancel.Run([&] { ChooseItem(L"delete"); });
    EXPECT_TRUE(cancel.opened);
    EXPECT_EQ(list->GetCount(), 5) << "cancelled: nothing deleted";

    RightClickRow(1);
    PromptScript confirm{{L"btn_ok"}};
    confirm.windowClass = L"DelVideoFileTipWnd";
    confirm.Run([&] { ChooseItem(L"delete"); });
    EXPECT_TRUE(confirm.opened);
    ASSERT_EQ(list->GetCount(), 4);
    for (int i = 0; i < list->GetCount(); ++i) EXPECT_NE(list->GetItemAt(i)->GetName().Str(), name);
    // Counts the files still on disk; all five are expected.
    int left = 0;
    for (const std::wstring& f : files) left += GetFileAttributesW(f.c_str()) != INVALID_FILE_ATTRIBUTES ? 1 : 0;
    EXPECT_EQ(left, 5) << "\"从磁盘删除\" not ticked: the file stays";
}

// "选项" of the sound-source menu: the sound device dialog over the main window,
// offered the window's device lists; OK keeps the choice in [Audio].
TEST_F(CloseRequestTest, TheSoundSourceMenusOptionsItemOpensTheSoundDeviceDialog) {
    SetCursorPos(400, 300);
    CControlUI stand_in;  // the sound-source button of the first page
    stand_in.SetName(L"btn_main_audio");
    // Sends the click notification directly, with a control named like the button, instead of
    // clicking the first page.
    frame->GetPaintManager()->SendNotify(&stand_in, DUI_MSGTYPE_CLICK);
    ui_test::Pump(50);
    CMenuWnd* menu = frame->MainAudioMenu();
    ASSERT_NE(menu, nullptr);
    menu->GetPaintManager()->UpdateLayout();
    CControlUI* item = menu->FindControl(L"sys_audio_set");
    ASSERT_NE(item, nullptr);
    const RECT rc = item->GetPos();
    PromptScript script{{L"btn_ok"}};
    script.windowClass = L"AudioSettingWnd_Ts";
    script.Run([&] {
        ui_test::ClickAt(menu->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
        // Waits until the script's last click is posted and the dialog is gone, so the ini checks
        // run after OK was handled.
        ui_test::PumpUntil(
            [&] { return script.next == script.clicks.size() && !FindWindowW(L"AudioSettingWnd_Ts", nullptr); });
    });
    EXPECT_TRUE(script.opened) << "the dialog opened";
    // With no earlier choice both entries are written as "默认".
    EXPECT_EQ(ReadMainIni(L"Audio", L"SysVolume"), L"默认");
    EXPECT_EQ(ReadMainIni(L"Audio", L"MicVolume"), L"默认");
}

// The tray's Exit ends the program also while recording: the file is finished.
TEST(TrayExit, EndsTheProgramAndFinishesARunningRecording) {
    EnsureProgramSkin();
    RemoveIniFiles();
    testing_support::TempDir output;
    SettingRecord settings = CSettingData::GetInstance()->GetSettings();
    settings.path = output.path().substr(0, output.path().size() - 1);
    CSettingData::GetInstance()->Save(settings);
    WriteMainIni(L"MainPanel", L"Check_close_panel", L"0");  // closing would only hide it
    WriteMainIni(L"MainPanel", L"ExitMiniWndRemind", L"0");

    auto frame = std::make_unique<CVistrelFrame>();
    ASSERT_TRUE(CreateMainWindow(*frame));
    const HWND hwnd = frame->GetHWND();
    // A sound-only microphone recording from the test tone device, marked recording both in the
    // global and in the recorder, then left running for 1.5 s of pumping.
    g_userSelMode = kSelModeSoundOnly;
    g_recordSources = kSourceMicrophone;
    ASSERT_TRUE(frame->Recorder()->init(
        ArmedSetup(kSelModeSoundOnly, {}, {kSourceMicrophone}, "", "", fixture_devices::kToneDeviceName)));
    frame->Recorder()->Start();
    g_recordeState = _RecordingState;
    frame->Recorder()->SetRecordState(_RecordingState);
    ui_test::Pump(1500);
    // Hidden, as the window is when only the tray icon is left.
    ShowWindow(hwnd, SW_HIDE);

    SetCursorPos(600, 500);
    // A right-button-up tray notification with id 101 opens the tray menu at the cursor.
    SendMessageW(hwnd, DuiLib::WM_TRAY_NOTIFY, 101, WM_RBUTTONUP);
    CMenuWnd* menu = frame->TrayMenu();
    ASSERT_NE(menu, nullptr);
    // Laid out here, not by pumping: a menu that loses the activation meanwhile
    // deletes itself, and this pointer with it.
    menu->GetPaintManager()->UpdateLayout();
    const RECT rc = menu->FindControl(L"menu_exit")->GetPos();
    ui_test::ClickAt(menu->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
    // Waits until the main window has been destroyed.
    EXPECT_TRUE(ui_test::PumpUntil([&] { return !IsWindow(hwnd); })) << "the program ends";
    EXPECT_EQ(g_recordeState, _StopState);
    WIN32_FIND_DATAW found;
    // An .mp3 in the output folder shows the recording was finished during the exit.
    HANDLE search = FindFirstFileW((output.path() + L"*.mp3").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE) << "the running recording was finished";
    FindClose(search);
    MSG msg;
    // A quit left in the queue would end the next message loop of the test program, so it is
    // removed.
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    // Destroyed only after the checks, once the window is already gone.
    frame.reset();
    RemoveIniFiles();
    g_recordSources = 0;
    g_userSelMode = kSelModeNone;
}
