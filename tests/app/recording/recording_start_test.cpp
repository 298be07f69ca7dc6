// The start of a recording as the user meets it: the area the recorder records is
// the one framed when the recording was armed, the user's program keeps the
// keyboard through the countdown and the recording, the device controls come back
// 4 s after the latest start, and sound-only mode never shows the region frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "app/recording_ui/toolbar_wnd.h"
#include "common/record_globals.h"
#include "common/text_convert.h"
#include "engine/vistreler.h"
#include "overlay/region/sel_area_wnd.h"
#include "shell/custom_messages.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/app/recording/recording_fixture.h"
#include "tests/engine/media_probe.h"
#include "tests/ui/ui_test_support.h"

using namespace frame_test;
using namespace DuiLib;

namespace {

// In CI (CI=true) the test environment has every device the tests need: a
// missing one fails there. Elsewhere the test is skipped, and says so.
#define SKIP_UNLESS_CI(why)                                               \
    do {                                                                  \
        const char* ci = getenv("CI");                                    \
        if (ci && strcmp(ci, "true") == 0) FAIL() << (why) << " (in CI)"; \
        fprintf(stderr, "warning: %s: the test is skipped\n", (why));     \
        GTEST_SKIP() << (why);                                            \
    } while (0)

// Alt+F4 from the user's keyboard.
void SendAltF4() {
    INPUT keys[4] = {};
    for (INPUT& k : keys) k.type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[3].ki.wVk = VK_MENU;
    keys[1].ki.wVk = keys[2].ki.wVk = VK_F4;
    keys[2].ki.dwFlags = keys[3].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(4, keys, sizeof(INPUT));
}

// The X server's pointer (xdotool) as the user's hand moves it: Wine takes its
// place for the cursor's whenever windows change under it, and its clicks pass
// through the transparent pixels of a layered window (the region frame over the
// toolbar), which Wine's own input does not. Returns at once; the caller waits
// for what it causes.
bool Xdotool(const std::wstring& args) {
    std::wstring command = testing_support::HostProgram(L"xdotool") + L" " + args;
    STARTUPINFOW si = {sizeof(si)};
    PROCESS_INFORMATION pi = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return false;
    CloseHandle(pi.hThread);
    CloseHandle(pi.hProcess);
    return true;
}

std::wstring MoveTo(POINT p) { return L"mousemove " + std::to_wstring(p.x) + L" " + std::to_wstring(p.y); }

bool LeftButtonDown() { return (GetAsyncKeyState(VK_LBUTTON) & 0x8000) != 0; }

bool CursorAt(POINT p) {
    POINT at = {};
    return GetCursorPos(&at) && at.x == p.x && at.y == p.y;
}

// The left button let go whatever the test did with it.
struct ButtonReleased {
    ~ButtonReleased() {
        if (LeftButtonDown()) Xdotool(L"mouseup 1");
    }
};

// The user's own program: a plain window that keeps the WM_CLOSE it gets.
class UserWindow {
public:
    UserWindow() {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"RecordingTestUserWindow";
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        RegisterClassW(&wc);
        hwnd = CreateWindowExW(0, wc.lpszClassName, L"user", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 360, 240,
                               nullptr, nullptr, wc.hInstance, nullptr);
        SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        SetForegroundWindow(hwnd);
    }
    ~UserWindow() { DestroyWindow(hwnd); }
    bool HasKeyboard() const { return GetForegroundWindow() == hwnd; }

    HWND hwnd = nullptr;
    int closes = 0;

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<UserWindow*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
        if (msg == WM_CLOSE && self) {
            ++self->closes;
            return 0;
        }
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
};

bool FrameShown(const CVistrelFrame* frame) {
    HWND window = frame->SelAreaWindow();
    return window && IsWindowVisible(window) && !IsIconic(window);
}

// The region as the frame holds it, in screen pixels.
RECT FramedRect(const CVistrelFrame* frame) { return frame->SelArea()->ToScreenCoords(frame->SelArea()->GetSelRect()); }

void ClickControl(CVistrelFrame* frame, LPCTSTR name) {
    frame->GetPaintManager()->UpdateLayout();
    RECT rc = frame->FindControl(name)->GetPos();
    ui_test::ClickAt(frame->GetHWND(), {(rc.left + rc.right) / 2, (rc.top + rc.bottom) / 2});
}

const RECT kRegion = {300, 200, 940, 680};  // 640 x 480, recorded whole (its frame is drawn around it)

}  // namespace

// A region chosen and framed, as the user leaves it before a start.
class RecordingStartTest : public RecordingTest {
protected:
    void SetUp() override {
        RecordingTest::SetUp();
        static_cast<COptionUI*>(frame->FindControl(L"btn_part_record")->GetInterface(L"Option"))->Selected(true);
        g_userSelMode = kSelModeRegion;
        g_recordSources = kSourceScreen;
        g_rcSnapwick = kRegion;
        SendMessageW(Hwnd(), WM_APPLY_RECORD_AREA, 0, 0);
        SetWindowPos(Hwnd(), HWND_NOTOPMOST, 100, 20, 0, 0, SWP_NOSIZE | SWP_NOACTIVATE);
        ASSERT_TRUE(FrameShown(frame));
    }
    void TearDown() override {
        frame->SetOpeningHold(nullptr);
        RecordingTest::TearDown();
    }
};

// A drag of the region's edge under way when the record hotkey is pressed ends
// there: the frame, the area and the file keep the region as it was armed, the
// button's release does not bring the main window over the recording, and the
// main window the drag put out of the way is on the screen after it.
TEST_F(RecordingStartTest, ADragUnderWayWhenTheRecordingIsArmedEndsThere) {
    Configure([](SettingRecord& s) { s.Check_Countdown = true; });
    Backdrop backdrop;
    ButtonReleased released;
    const POINT edge = {kRegion.right, 440}, dragged = {kRegion.right + 40, 440}, further = {kRegion.right + 100, 440};
    ASSERT_TRUE(Xdotool(MoveTo(edge)));
    ASSERT_TRUE(WaitFor([&] { return CursorAt(edge); }));
    ASSERT_TRUE(Xdotool(L"mousedown 1"));
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(Hwnd()); })) << "the drag began";
    ASSERT_TRUE(Xdotool(MoveTo(dragged)));
    ASSERT_TRUE(WaitFor([&] { return g_rcSnapwick.right == dragged.x; })) << "and moved the edge";

    SendHotkey(L"Ts_RecordStart_Hotkey");
    ASSERT_TRUE(Armed());
    ASSERT_TRUE(Xdotool(MoveTo(further) + L" mouseup 1"));
    ASSERT_TRUE(WaitFor([&] { return CursorAt(further) && !LeftButtonDown(); }));
    ui_test::Pump(300);
    const RECT armed = {kRegion.left, kRegion.top, dragged.x, kRegion.bottom};
    EXPECT_TRUE(EqualRect(&g_rcSnapwick, &armed)) << RectText(g_rcSnapwick);
    const RECT framed = FramedRect(frame);
    EXPECT_TRUE(EqualRect(&framed, &armed)) << RectText(framed);
    EXPECT_FALSE(IsWindowVisible(Hwnd())) << "the main window stays away";

    ASSERT_TRUE(WaitUntilRecording());
    ASSERT_TRUE(WaitForBytes(1));
    frame->onStopRecord();
    ASSERT_TRUE(WaitForFinishedFiles());
    ASSERT_EQ(Recordings().size(), 1u);
    ProbedFile file = ProbeFile(OutputFile(Recordings()[0]));
    ASSERT_TRUE(file.opened);
    ASSERT_NE(file.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_VIDEO)->width, dragged.x - kRegion.left) << "the area framed at the start";
    EXPECT_TRUE(IsWindowVisible(Hwnd()));
    const RECT window = WindowRect(Hwnd());
    EXPECT_GE(window.top, 0) << "the main window the drag put out of the way is back on the screen";
}

// The area picker's answer coming while a recording is armed or runs leaves the
// recording's area and frame as they were, keeps the main window away, and is
// told once the recording has ended.
TEST_F(RecordingStartTest, AnAreaPickedDuringARecordingIsToldAfterItAndNotUsed) {
    Configure([](SettingRecord& s) { s.Check_Countdown = true; });
    frame->OnClickStartRecord();
    ASSERT_TRUE(Armed());
    const RECT picked = {400, 300, 720, 540};
    COPYDATASTRUCT copy = {0, sizeof(picked), const_cast<RECT*>(&picked)};
    SendMessageW(Hwnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy));
    ui_test::Pump(200);
    EXPECT_TRUE(EqualRect(&g_rcSnapwick, &kRegion)) << RectText(g_rcSnapwick);
    EXPECT_FALSE(IsWindowVisible(Hwnd())) << "the main window stays away";

    ASSERT_TRUE(WaitUntilRecording());
    const RECT framed = FramedRect(frame);
    EXPECT_TRUE(EqualRect(&framed, &kRegion)) << RectText(framed);
    EXPECT_TRUE(FrameShown(frame)) << "around the region recorded";
    ASSERT_TRUE(WaitForBytes(1));
    DialogCloser told(L"MsgTipWnd", L"RecordTipDialog", 1);
    const int logAt = LogSize();
    frame->onStopRecord();
    EXPECT_TRUE(WaitFor([&] { return told.Seen(); })) << "told after the recording";
    EXPECT_GE(LogLineIndex("[tip]录制过程中不能更改录制区域，所选区域未被使用", logAt), 0);
    ASSERT_TRUE(WaitForFinishedFiles());
    ASSERT_EQ(Recordings().size(), 1u);
    ProbedFile file = ProbeFile(OutputFile(Recordings()[0]));
    ASSERT_TRUE(file.opened);
    ASSERT_NE(file.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_VIDEO)->width, 640);
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_VIDEO)->height, 480);
}

// A start by the record hotkey while the user works in another program: the
// countdown, the toolbar, the region frame, the spotlight and the drawing board
// come and go without taking the keyboard from it, the toolbar's buttons take
// real clicks, and Alt+F4 closes the user's window, not the recording.
TEST_F(RecordingStartTest, TheUsersProgramKeepsTheKeyboardThroughTheRecording) {
    Configure([](SettingRecord& s) { s.Check_Countdown = true; });
    UserWindow user;
    ASSERT_TRUE(WaitFor([&] { return user.HasKeyboard(); }));
    SendHotkey(L"Ts_RecordStart_Hotkey");
    ASSERT_TRUE(Armed());
    bool keptInCountdown = true;
    ASSERT_TRUE(WaitFor([&] {
        keptInCountdown = keptInCountdown && user.HasKeyboard();
        return g_recordeState == _RecordingState;
    }));
    EXPECT_TRUE(keptInCountdown) << "through the countdown";
    ASSERT_TRUE(WaitFor([&] { return frame->Toolbar() && IsWindowVisible(frame->Toolbar()->GetHWND()); }));
    EXPECT_TRUE(FrameShown(frame));
    EXPECT_TRUE(user.HasKeyboard()) << "the toolbar and the frame shown";

    SendHotkey(L"Ts_OpenSpotLight_Hotkey");
    ui_test::Pump(200);
    EXPECT_TRUE(user.HasKeyboard()) << "the spotlight shown";
    SendHotkey(L"Ts_OpenSpotLight_Hotkey");
    SendMessageW(Hwnd(), WM_DRAWBOARD_SHOW, 1, 0);
    ui_test::Pump(200);
    EXPECT_TRUE(user.HasKeyboard()) << "the drawing board shown";
    SendMessageW(Hwnd(), WM_DRAWBOARD_SHOW, 0, 0);

    CToolbarWnd* toolbar = frame->Toolbar();
    toolbar->GetPaintManager()->UpdateLayout();
    const RECT pause = toolbar->FindControl(L"btn_pause")->GetPos();
    POINT at = {(pause.left + pause.right) / 2, (pause.top + pause.bottom) / 2};
    ClientToScreen(toolbar->GetHWND(), &at);
    ASSERT_TRUE(Xdotool(MoveTo(at) + L" click 1"));
    EXPECT_TRUE(WaitFor([] { return g_recordeState == _PauseState; })) << "the toolbar's pause clicked";
    EXPECT_TRUE(static_cast<DuiLib::COptionUI*>(frame->FindControl(L"btn_pause"))->IsSelected())
        << "the main window's pause shows it";
    EXPECT_TRUE(user.HasKeyboard()) << "the toolbar clicked";
    SendHotkey(L"Ts_RecordReStart_Hotkey");
    ASSERT_EQ(g_recordeState, _RecordingState);

    SendAltF4();
    EXPECT_TRUE(WaitFor([&] { return user.closes == 1; })) << "Alt+F4 reaches the user's window";
    EXPECT_EQ(g_recordeState, _RecordingState) << "and the recording goes on";
}

// Timer 2 gives the device controls back 4 s after the latest start: a stop gives
// them back at once, and the timer of a start before it does not reach into
// the next recording.
TEST_F(RecordingStartTest, TheDeviceControlsComeBackFourSecondsAfterTheLatestStart) {
    CControlUI* control = nullptr;
    if (frame->MicDevices().size() > 1)
        control = frame->FindControl(L"slider_mic");
    else if (frame->SysDevices().size() > 1)
        control = frame->FindControl(L"slider_volume");
    else if (!frame->Cameras().empty())
        control = frame->FindControl(L"camera");
    if (!control) SKIP_UNLESS_CI("no sound device or camera: there are no device controls to see");
    Configure([](SettingRecord& s) { s.Check_Countdown = true; });
    frame->OnClickStartRecord();
    ASSERT_TRUE(Armed());
    EXPECT_FALSE(control->IsEnabled()) << "taken at the start";
    ui_test::Pump(1500);
    frame->onStopRecord();
    EXPECT_TRUE(control->IsEnabled()) << "given back by the stop";
    ASSERT_TRUE(WaitForFinishedFiles());

    const ULONGLONG latestStart = GetTickCount64();
    frame->OnClickStartRecord();
    ASSERT_TRUE(Armed());
    EXPECT_FALSE(control->IsEnabled());
    ASSERT_TRUE(WaitFor([&] { return control->IsEnabled(); }, 15000));
    // A timer never fires early (with the tick count's granularity).
    EXPECT_GE(GetTickCount64() - latestStart, kDeviceControlsMs - 20) << "given back before 4 s after the latest start";
}

// Sound only records no area: no path brings the region frame back, neither a
// start that fails nor a stop nor the messages that show it.
TEST_F(RecordingStartTest, SoundOnlyNeverShowsTheRegionFrame) {
    ClickControl(frame, L"btn_audio_record");
    ASSERT_EQ(g_userSelMode, kSelModeSoundOnly);
    g_recordSources = kSourceMicrophone;
    EXPECT_FALSE(FrameShown(frame)) << "hidden when chosen";
    struct Case {
        const char* what;
        std::function<void()> act;
    } cases[] = {
        {"a start that fails",
         [this] {
             WriteMainIni(L"Audio", L"MicVolume", L"no-such-microphone");
             DialogCloser closer(L"TipBoxDlg", L"TipBoxDlg", 1);
             frame->OnClickStartRecord();
             ASSERT_TRUE(WaitFor([&] { return closer.Seen(); })) << "it failed";
         }},
        {"a stop",
         [this] {
             WriteMainIni(L"Audio", L"MicVolume", L"vistrel-test-tone");
             frame->OnClickStartRecord();
             ASSERT_TRUE(WaitUntilRecording());
             frame->onStopRecord();
             ASSERT_TRUE(WaitForFinishedFiles());
         }},
        {"the show message", [this] { SendMessageW(Hwnd(), WM_SHOW_SEL_AREA, 1, 0); }},
        {"the main window shown", [this] { SendMessageW(Hwnd(), WM_SHOW_MAIN_WINDOW, 1, 0); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        ui_test::Pump(100);
        EXPECT_FALSE(FrameShown(frame));
    }
}
