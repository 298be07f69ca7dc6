// The built Vistrel.exe started as a process: its window, log and tray icon, one
// instance per log-on, a clean end; and a process with the main window that
// crashes. Every case runs a copy of the program in a folder of its own, since the
// program keeps its ini and log files beside itself.
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include <atomic>
#include <thread>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "common/program_path.h"
#include "common/text_convert.h"
#include "engine/recording_finish.h"
#include "schedule/task_file.h"
#include "shell/custom_messages.h"
#include "tests/app/frame/shell_probe.h"
#include "tests/devices/sink_tone.h"
#include "tests/engine/media_probe.h"
#include "tests/fixtures/fixture_devices.h"
#include "tests/support/test_support.h"
#include "tests/ui/ui_test_support.h"

using frame_test::FilesIn;
using frame_test::TrayIconExists;

namespace {

constexpr wchar_t kMainClass[] = L"roverudedudovo";
constexpr DWORD kStartWaitMs = 30000;  // a bound, not a measure: Wine may be slow to start
// The same for a crash's dump: Wine's MiniDumpWriteDump of a program with a main
// window takes 10 to 25 s on a loaded machine.
constexpr DWORD kDumpWaitMs = 120000;

// A started program; ended by its pid when the test is done with it.
class Program {
public:
    Program(const std::wstring& folder, const std::wstring& exe, const std::wstring& args = L"") {
        std::wstring stdoutPath = folder + L"stdout.txt";
        SECURITY_ATTRIBUTES inherit = {sizeof(inherit), nullptr, TRUE};
        output_ = CreateFileW(stdoutPath.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                              OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
        STARTUPINFOW startup = {sizeof(startup)};
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output_;
        startup.hStdError = output_;
        std::wstring command = L"\"" + folder + exe + L"\"" + (args.empty() ? L"" : L" " + args);
        started_ = CreateProcessW(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, folder.c_str(), &startup,
                                  &info_) != FALSE;
    }
    ~Program() {
        if (started_ && WaitForSingleObject(info_.hProcess, 0) == WAIT_TIMEOUT) {
            TerminateProcess(info_.hProcess, 99);
            WaitForSingleObject(info_.hProcess, kStartWaitMs);
        }
        if (started_) {
            CloseHandle(info_.hProcess);
            CloseHandle(info_.hThread);
        }
        if (output_ != INVALID_HANDLE_VALUE) CloseHandle(output_);
    }
    bool Started() const { return started_; }
    DWORD Pid() const { return info_.dwProcessId; }
    // The exit code, or STILL_ACTIVE when it has not ended within the bound. Messages
    // keep flowing meanwhile: the program may be showing one of this test's windows.
    DWORD WaitForExit(DWORD boundMs = kStartWaitMs) {
        ui_test::PumpUntil([&] { return WaitForSingleObject(info_.hProcess, 0) == WAIT_OBJECT_0; }, boundMs);
        DWORD code = STILL_ACTIVE;
        GetExitCodeProcess(info_.hProcess, &code);
        return code;
    }
    HWND MainWindow() const {
        for (HWND w = FindWindowExW(nullptr, nullptr, kMainClass, nullptr); w;
             w = FindWindowExW(nullptr, w, kMainClass, nullptr)) {
            DWORD pid = 0;
            GetWindowThreadProcessId(w, &pid);
            if (pid == info_.dwProcessId) return w;
        }
        return nullptr;
    }

private:
    PROCESS_INFORMATION info_ = {};
    HANDLE output_ = INVALID_HANDLE_VALUE;
    bool started_ = false;
};

// A copy of the files of a folder beside this test program (made by the build).
void CopyFolder(const std::wstring& from, const std::wstring& to) {
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((from + L"*").c_str(), &found);
    ASSERT_NE(find, INVALID_HANDLE_VALUE) << WideToUtf8(from);
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
            CopyFileW((from + found.cFileName).c_str(), (to + found.cFileName).c_str(), FALSE);
    } while (FindNextFileW(find, &found));
    FindClose(find);
}

// A window of the test's own that holds the foreground, so that bringing another
// window forward is seen.
class ForegroundHolder {
public:
    ForegroundHolder() {
        window_ = CreateWindowExW(WS_EX_TOOLWINDOW, L"STATIC", L"holder", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                                  nullptr, GetModuleHandleW(nullptr), nullptr);
        SetForegroundWindow(window_);
    }
    ~ForegroundHolder() { DestroyWindow(window_); }
    HWND Get() const { return window_; }

private:
    HWND window_;
};

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override { CopyFolder(GetProgramFolderW() + L"program\\", folder.path()); }

    // Recordings go to the folder "out" (returned, with its backslash) and start
    // without the countdown.
    std::wstring RecordIntoOut() {
        const std::wstring out = folder.File(L"out");
        EXPECT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
        WritePrivateProfileStringW(L"Output", L"path", out.c_str(), Ini().c_str());
        WritePrivateProfileStringW(L"Record", L"Check_Countdown", L"0", Ini().c_str());
        return out + L"\\";
    }
    std::wstring Ini() { return folder.File(L"setting_record.ini"); }

    // The program's main window once it is on the screen; null when it never is.
    static HWND ShownWindow(const Program& program) {
        HWND window = nullptr;
        if (!ui_test::PumpUntil([&] { return (window = program.MainWindow()) != nullptr; }, kStartWaitMs))
            return nullptr;
        return ui_test::PumpUntil([&] { return IsWindowVisible(window) != FALSE; }, kStartWaitMs) ? window : nullptr;
    }

    // Closes the main window as its close button does; the process ends with 0.
    static void ExpectCleanEnd(Program& program, HWND window) {
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u) << "no process left";
    }

    // The toolbar's showing and going tells a recording's start and end (it is
    // made hidden ahead of the start).
    static bool ToolbarUp(bool up) {
        return ui_test::PumpUntil(
            [&] {
                HWND toolbar = FindWindowW(L"toolbar", nullptr);
                return (toolbar && IsWindowVisible(toolbar)) == up;
            },
            kStartWaitMs);
    }

    // The lines of the list of recordings.
    std::vector<std::string> Listed() {
        return testing_support::SplitLines(testing_support::ReadFileBytes(folder.File(L"videolist.txt")));
    }

    testing_support::TempDir folder;
};

}  // namespace

TEST_F(ProgramTest, StartsWithItsWindowLogAndTrayIconAndEndsCleanly) {
    Program first(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(first.Started());
    HWND window = ShownWindow(first);
    ASSERT_NE(window, nullptr);

    wchar_t title[64] = {};
    GetWindowTextW(window, title, 64);
    EXPECT_STREQ(title, L"Tessel录屏");
    RECT rc = {};
    GetWindowRect(window, &rc);
    EXPECT_EQ(rc.right - rc.left, 858);
    EXPECT_EQ(rc.bottom - rc.top, 300);
    EXPECT_EQ(rc.left, (GetSystemMetrics(SM_CXSCREEN) - 858) / 2);
    EXPECT_EQ(rc.top, (GetSystemMetrics(SM_CYSCREEN) - 300) / 2);
    const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
    EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX),
              WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX);
    EXPECT_TRUE(ui_test::PumpUntil([&] { return TrayIconExists(window, 101); }, kStartWaitMs));
    {
        // Explorer restarting: the icons go, and the new taskbar sends "TaskbarCreated".
        NOTIFYICONDATAW gone = {sizeof(gone)};
        gone.hWnd = window;
        gone.uID = 101;
        ASSERT_TRUE(Shell_NotifyIconW(NIM_DELETE, &gone));
        ASSERT_FALSE(TrayIconExists(window, 101));
        SendMessageW(window, RegisterWindowMessageW(L"TaskbarCreated"), 0, 0);
        EXPECT_TRUE(TrayIconExists(window, 101)) << "the icon is added again";
    }

    std::vector<std::wstring> logs = FilesIn(folder.File(L"logger\\"), L"log*.txt");
    ASSERT_EQ(logs.size(), 1u);
    std::vector<std::string> lines =
        testing_support::SplitLines(testing_support::ReadFileBytes(folder.File(L"logger\\" + logs[0])));
    ASSERT_FALSE(lines.empty());
    const std::string first_line = WideToChs(L"初始化日志");
    EXPECT_EQ(lines[0].substr(lines[0].size() - first_line.size()), first_line);

    {
        ForegroundHolder holder;
        ASSERT_EQ(GetForegroundWindow(), holder.Get());
        Program second(folder.path(), L"Vistrel.exe");
        ASSERT_TRUE(second.Started());
        EXPECT_EQ(second.WaitForExit(), 1u);
        // Wine hands the foreground over between processes a moment later.
        EXPECT_TRUE(ui_test::PumpUntil([&] { return GetForegroundWindow() == window; }))
            << "the first instance is brought forward";
        EXPECT_EQ(FilesIn(folder.File(L"logger\\"), L"log*.txt").size(), 1u) << "the second made no window";
    }

    ExpectCleanEnd(first, window);
    EXPECT_FALSE(IsWindow(window));
    EXPECT_EQ(FindWindowW(kMainClass, nullptr), nullptr);
    EXPECT_FALSE(TrayIconExists(window, 101)) << "no tray icon left";
    std::string output = testing_support::ReadFileBytes(folder.File(L"stdout.txt"));
    EXPECT_NE(output.find("[CVistrelFrame::ExitFrame] ResetSysCursors()"), std::string::npos)
        << "the system cursors were given back";
}

namespace {

// A stand-in for a first instance: the event "TsRecord" held, and (when asked) a
// hidden window of the main class that keeps what it receives.
class FirstInstanceStandIn {
public:
    explicit FirstInstanceStandIn(bool withWindow) {
        event_ = CreateEventW(nullptr, FALSE, FALSE, L"TsRecord");
        if (!withWindow) return;
        WNDCLASSW wc = {};
        wc.lpfnWndProc = Proc;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = kMainClass;
        RegisterClassW(&wc);
        window_ = CreateWindowExW(0, kMainClass, L"stand-in", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr,
                                  wc.hInstance, nullptr);
    }
    ~FirstInstanceStandIn() {
        if (window_) DestroyWindow(window_);
        UnregisterClassW(kMainClass, GetModuleHandleW(nullptr));
        if (event_) CloseHandle(event_);
    }
    HWND Window() const { return window_; }
    static std::vector<WPARAM> showSelArea;  // wParams of WM_USER + 240

private:
    static LRESULT CALLBACK Proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
        if (msg == WM_USER + 240) showSelArea.push_back(wParam);
        return DefWindowProcW(hwnd, msg, wParam, lParam);
    }
    HANDLE event_ = nullptr;
    HWND window_ = nullptr;
};
std::vector<WPARAM> FirstInstanceStandIn::showSelArea;

}  // namespace

TEST_F(ProgramTest, ASecondStartShowsTheFirstWindowAndTellsItToShowTheRegion) {
    FirstInstanceStandIn firstInstance(true);
    ASSERT_NE(firstInstance.Window(), nullptr);
    FirstInstanceStandIn::showSelArea.clear();
    ForegroundHolder holder;
    Program second(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(), 1u);
    EXPECT_TRUE(ui_test::PumpUntil([] { return !FirstInstanceStandIn::showSelArea.empty(); }, kStartWaitMs));
    ASSERT_EQ(FirstInstanceStandIn::showSelArea.size(), 1u);
    EXPECT_EQ(FirstInstanceStandIn::showSelArea[0], 1u);
    EXPECT_TRUE(IsWindowVisible(firstInstance.Window()));
    EXPECT_EQ(GetForegroundWindow(), firstInstance.Window());
    EXPECT_FALSE(testing_support::FileExists(folder.File(L"logger"))) << "the second start made no log";
}

TEST_F(ProgramTest, ASecondStartBeforeTheFirstHasAWindowOnlyEnds) {
    FirstInstanceStandIn firstInstance(false);
    Program second(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(second.Started());
    EXPECT_EQ(second.WaitForExit(), 1u);
    EXPECT_EQ(FindWindowW(kMainClass, nullptr), nullptr);
    EXPECT_FALSE(testing_support::FileExists(folder.File(L"logger")));
}

// Record-at-start with no mode chosen records the whole screen and the system
// sound; the record hotkey (posted by its atom id, as the system would send it)
// stops it, and the file is finished and written to the list before the program
// ends. A tone that plays from before the program starts is in the file from its
// first 0.2 s (the devices open while the program starts up, and the sound
// server's capture takes most of a second to give its first sound).
TEST_F(ProgramTest, RecordsAtStartAndStopsByTheRecordHotkey) {
    const std::wstring out = RecordIntoOut();
    WritePrivateProfileStringW(L"Record", L"Check_AutoStartup", L"1", Ini().c_str());
    const double kHz = 1000;
    const int kPeak = 12000;
    device_testing::SinkTone tone(kHz, kPeak, 60);
    if (!tone.Playing()) SKIP_OR_FAIL_IN_CI("paplay could not be started to play into the sink");
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = nullptr;
    ASSERT_TRUE(ui_test::PumpUntil([&] { return (window = program.MainWindow()) != nullptr; }, kStartWaitMs));
    ASSERT_TRUE(ToolbarUp(true)) << "recording: the toolbar is up";
    ui_test::Pump(1500);
    const WPARAM recordHotkey = static_cast<WPARAM>(GlobalAddAtomW(L"Ts_RecordStart_Hotkey")) - 0xC000;
    PostMessageW(window, WM_HOTKEY, recordHotkey, 0);
    EXPECT_TRUE(ToolbarUp(false)) << "stopped";
    EXPECT_EQ(ShownWindow(program), window);
    ExpectCleanEnd(program, window);

    const std::vector<std::wstring> recorded = FilesIn(out, L"*.mp4");
    ASSERT_EQ(recorded.size(), 1u);
    ProbedFile file = ProbeFile(out + recorded[0]);
    ASSERT_TRUE(file.opened);
    ASSERT_NE(file.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_VIDEO)->width, GetSystemMetrics(SM_CXSCREEN)) << "the whole screen";
    EXPECT_EQ(Listed(), std::vector<std::string>{WideToChs(recorded[0])});
    const DecodedSound sound = DecodeSound(out + recorded[0]);
    ASSERT_FALSE(sound.channels.empty()) << "the system sound";
    ExpectToneFromTheStart(sound, kHz, kPeak);
}

// A key pressed as the user does (SendInput), wherever the focus is.
static void PressGlobalKey(WORD vk) {
    INPUT keys[2] = {};
    keys[0].type = keys[1].type = INPUT_KEYBOARD;
    keys[0].ki.wVk = keys[1].ki.wVk = vk;
    keys[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, keys, sizeof(INPUT));
}

// A record hotkey changed in "record_hotkey.ini" (F9) is the one registered at the
// next start: in full-screen mode pressing it starts and stops a recording in the
// format of the settings (FLV), into the folder of the settings.
TEST_F(ProgramTest, TheChangedRecordHotkeyStartsAndStopsARecording) {
    const std::wstring out = RecordIntoOut();
    WritePrivateProfileStringW(L"Video", L"VFormat", L"FLV", Ini().c_str());
    const std::wstring hotkeys = folder.File(L"record_hotkey.ini");
    WritePrivateProfileStringW(L"RecordStart", L"fVirt", L"0", hotkeys.c_str());
    WritePrivateProfileStringW(L"RecordStart", L"key", L"F9", hotkeys.c_str());
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = ShownWindow(program);
    ASSERT_NE(window, nullptr);
    PostMessageW(window, WM_SELECT_FULL_SCREEN, 0, 0);  // as the full-screen button does
    ui_test::Pump(500);
    PressGlobalKey(VK_F9);
    ASSERT_TRUE(ToolbarUp(true)) << "recording: the toolbar is up";
    ui_test::Pump(1500);
    PressGlobalKey(VK_F9);
    EXPECT_TRUE(ToolbarUp(false)) << "stopped";
    EXPECT_EQ(ShownWindow(program), window);
    ExpectCleanEnd(program, window);
    const std::vector<std::wstring> recorded = FilesIn(out, L"*.flv");
    ASSERT_EQ(recorded.size(), 1u);
    ProbedFile file = ProbeFile(out + recorded[0]);
    ASSERT_TRUE(file.opened);
    EXPECT_NE(file.Find(AVMEDIA_TYPE_VIDEO), nullptr);
}

// A hotkey that another program holds (here this test) is reported at start in
// the conflict notice; the process says so on its output.
TEST_F(ProgramTest, AHotkeyHeldByAnotherProgramIsReportedAtStart) {
    HWND holder = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    ASSERT_TRUE(RegisterHotKey(holder, 0x7200, 0, VK_F8));
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND notice = nullptr;
    EXPECT_TRUE(ui_test::PumpUntil(
        [&] {
            notice = FindWindowW(L"HotkeyTipWnd", nullptr);
            return notice && IsWindowVisible(notice);
        },
        kStartWaitMs));
    HWND window = program.MainWindow();
    if (notice) EXPECT_EQ(GetWindow(notice, GW_OWNER), window);
    if (notice) PostMessageW(notice, WM_CLOSE, 0, 0);
    ui_test::Pump(300);
    EXPECT_EQ(FindWindowW(L"RecordSettingWnd", nullptr), nullptr) << "closing the notice changes nothing";
    ExpectCleanEnd(program, window);
    UnregisterHotKey(holder, 0x7200);
    DestroyWindow(holder);
    const std::string output = testing_support::ReadFileBytes(folder.File(L"stdout.txt"));
    EXPECT_NE(output.find("RegisterKey::Occupy"), std::string::npos);
}

// The program killed while it records (as a crash or a power cut ends it): the
// recording on the disk plays, and the next start finishes it (an ordinary MP4)
// and lists it on a worker, while the window is already in use. Copies of the
// recording, each marked unfinished as it is, make the finishing take a while.
TEST_F(ProgramTest, ARecordingKilledWithTheProgramIsFinishedAndListedAtTheNextStart) {
    const std::wstring out = RecordIntoOut();
    WritePrivateProfileStringW(L"Record", L"Check_AutoStartup", L"1", Ini().c_str());
    std::wstring name;
    {
        Program program(folder.path(), L"Vistrel.exe");
        ASSERT_TRUE(program.Started());
        ASSERT_TRUE(ToolbarUp(true)) << "recording: the toolbar is up";
        // Killed once 3 s of it are on the disk: TerminateProcess, nothing finished.
        EXPECT_TRUE(ui_test::PumpUntil(
            [&] {
                const std::vector<std::wstring> recorded = FilesIn(out, L"*.mp4");
                if (recorded.size() != 1) return false;
                name = recorded[0];
                const ProbedFile file = ProbeFile(out + name);
                return file.Find(AVMEDIA_TYPE_VIDEO) && file.Find(AVMEDIA_TYPE_VIDEO)->Seconds() >= 3.0;
            },
            kStartWaitMs));
    }
    ASSERT_EQ(FilesIn(out, L"*.mp4"), std::vector<std::wstring>{name});
    ProbedFile killed = ProbeFile(out + name);
    ASSERT_TRUE(killed.opened) << "plays as it was left";
    ASSERT_NE(killed.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_GE(killed.Find(AVMEDIA_TYPE_VIDEO)->Seconds(), 3.0);
    EXPECT_TRUE(IsFragmentedMp4(out + name)) << "written in fragments";
    EXPECT_TRUE(testing_support::ReadFileBytes(folder.File(L"videolist.txt")).empty()) << "not listed yet";
    std::vector<std::wstring> names = {name};
    for (int i = 1; i <= 10; ++i) {
        names.push_back(L"copy " + std::to_wstring(i) + L" " + name);
        ASSERT_TRUE(CopyFileW((out + name).c_str(), (out + names.back()).c_str(), FALSE));
        ASSERT_TRUE(MarkUnfinished(out + names.back()));
    }

    WritePrivateProfileStringW(L"Record", L"Check_AutoStartup", L"0", Ini().c_str());
    Program again(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(again.Started());
    HWND window = ShownWindow(again);
    ASSERT_NE(window, nullptr);
    const size_t unfinished = FilesIn(out, L"*.unfinished").size();
    DWORD_PTR answer = 0;
    EXPECT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kStartWaitMs, &answer), 0);
    EXPECT_GT(unfinished, 0u) << "the window is up while the recordings are finished";
    ExpectCleanEnd(again, window);  // it waits for the finishing under way
    std::vector<std::string> listed = Listed(), expected;
    for (const std::wstring& n : names) expected.push_back(WideToChs(n));
    std::sort(listed.begin(), listed.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected);
    for (const std::wstring& n : names) {
        SCOPED_TRACE(WideToUtf8(n));
        ProbedFile whole = ProbeFile(out + n);
        ASSERT_TRUE(whole.opened);
        EXPECT_GE(whole.Find(AVMEDIA_TYPE_VIDEO)->Seconds(), 3.0);
        EXPECT_FALSE(IsFragmentedMp4(out + n)) << "an ordinary MP4";
    }
    EXPECT_EQ(FilesIn(out, L"*.unfinished").size(), 0u) << "finished";
}

// Another program sends areas no picker would: the program keeps answering, the
// main window stays on the screen, and it ends normally.
TEST_F(ProgramTest, ExtremeAreasFromAnotherProgramChangeOnlyTheRegion) {
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = ShownWindow(program);
    ASSERT_NE(window, nullptr);
    const int32_t areas[][4] = {
        {INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX},
        {INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN},
        {-200000, -200000, -199000, -199000},
        {static_cast<int32_t>(0xDEADBEEF), 0x0BADF00D, 0x7FFFFFF0, static_cast<int32_t>(0x80000010)}};
    const RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (const auto& area : areas) {
        COPYDATASTRUCT copy = {0, 16, const_cast<int32_t*>(area)};
        DWORD_PTR answer = 0;
        ASSERT_NE(SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL,
                                      kStartWaitMs, &answer),
                  0)
            << "the window answers";
        ui_test::Pump(100);
        ASSERT_NE(SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, kStartWaitMs, &answer), 0);
        RECT rc = {};
        GetWindowRect(window, &rc);
        EXPECT_TRUE(rc.left >= screen.left && rc.top >= screen.top && rc.right <= screen.right &&
                    rc.bottom <= screen.bottom)
            << "main window at " << rc.left << "," << rc.top << "," << rc.right << "," << rc.bottom;
    }
    ExpectCleanEnd(program, window);
    EXPECT_TRUE(FilesIn(folder.path(), L"*.dmp").empty()) << "no crash";
}

namespace {

// One dump named by the time, and the desktop given back.
void ExpectDumpAndDesktopBack(testing_support::TempDir& probe) {
    std::vector<std::wstring> dumps = FilesIn(probe.path(), L"*.dmp");
    ASSERT_EQ(dumps.size(), 1u);
    EXPECT_EQ(dumps[0].size(), 18u) << "yyyymmddhhmmss.dmp";
    EXPECT_GT(testing_support::ReadFileBytes(probe.File(dumps[0])).size(), 0u);

    std::vector<std::string> calls =
        testing_support::SplitLines(testing_support::ReadFileBytes(probe.File(L"desktop_calls.txt")));
    const std::vector<std::string> expected = {"replace", "replace", "taskbar 0", "reset", "taskbar 1"};
    EXPECT_EQ(calls, expected) << "forced by the probe, given back by the crash filter";
}

}  // namespace

// A fault, and out of memory (an exception nobody catches): each writes its dump
// and gives the desktop back. Both probes run at once, each in a folder of its own.
TEST(CrashTest, ACrashWritesItsDumpAndGivesTheDesktopBack) {
    const wchar_t* const ways[] = {L"", L"bad_alloc"};
    testing_support::TempDir probes[2];
    std::unique_ptr<Program> crashing[2];
    for (int i = 0; i < 2; ++i) {
        CopyFolder(GetProgramFolderW() + L"probe\\", probes[i].path());
        crashing[i] = std::make_unique<Program>(probes[i].path(), L"app_crash_probe.exe", ways[i]);
    }
    for (int i = 0; i < 2; ++i) {
        SCOPED_TRACE(WideToUtf8(ways[i]));
        ASSERT_TRUE(crashing[i]->Started());
        const DWORD code = crashing[i]->WaitForExit(kDumpWaitMs);
        EXPECT_NE(code, STILL_ACTIVE) << "the process ends after the dump";
        EXPECT_NE(code, 0u);
        if (i == 0) EXPECT_NE(code, 3u) << "the probe could not force a cursor";
        ExpectDumpAndDesktopBack(probes[i]);
    }
}

// Ended from the task manager (TerminateProcess: no crash filter, no clean end)
// while the taskbar was hidden and a sizing cursor forced: the next start gives
// both back, once.
TEST(CrashTest, AKilledRunsDesktopChangesAreGivenBackAtTheNextStart) {
    testing_support::TempDir probe;
    CopyFolder(GetProgramFolderW() + L"probe\\", probe.path());
    const auto calls = [&] {
        return testing_support::SplitLines(testing_support::ReadFileBytes(probe.File(L"desktop_calls.txt")));
    };
    {
        Program killed(probe.path(), L"app_crash_probe.exe", L"hang");
        ASSERT_TRUE(killed.Started());
        ASSERT_TRUE(ui_test::PumpUntil([&] { return calls().size() == 3; }, kStartWaitMs)) << "cursor and taskbar";
    }  // killed here
    const std::vector<std::string> left = {"replace", "replace", "taskbar 0"};
    ASSERT_EQ(calls(), left) << "nothing given back by a killed process";

    Program next(probe.path(), L"app_crash_probe.exe", L"start");
    EXPECT_EQ(next.WaitForExit(), 0u) << "the start found what was left changed";
    const std::vector<std::string> givenBack = {"replace", "replace", "taskbar 0", "reset", "taskbar 1"};
    EXPECT_EQ(calls(), givenBack);
    Program again(probe.path(), L"app_crash_probe.exe", L"start");
    EXPECT_EQ(again.WaitForExit(), 4u) << "given back once: the record is cleared";
}

namespace {

// A folder of the test's own named outside code pages 936 and 1252 (Hangul), with
// a copy of the program in it.
class ForeignFolder {
public:
    ForeignFolder() : path_(parent_.File(L"녹화 Vistrel\\")) {
        CreateDirectoryW(path_.c_str(), nullptr);
        CopyFolder(GetProgramFolderW() + L"program\\", path_);
    }
    const std::wstring& path() const { return path_; }
    std::wstring File(const std::wstring& name) const { return path_ + name; }

private:
    testing_support::TempDir parent_;
    std::wstring path_;
};

// An ini made as the program makes it: UTF-16 with its mark, so any name fits.
void WriteUnicodeIni(const std::wstring& ini, const wchar_t* section, const wchar_t* key, const std::wstring& value) {
    if (!testing_support::FileExists(ini)) testing_support::WriteFileBytes(ini, "\xFF\xFE");
    WritePrivateProfileStringW(section, key, value.c_str(), ini.c_str());
}

}  // namespace

// Another language's Windows: the program's folder and the microphone are named
// outside the ANSI code page (936 here, 1252 under VISTREL_LOCALE=en_US.UTF-8): the
// log is written in that folder, and the microphone records into the file.
TEST(OtherLanguage, AFolderAndAMicrophoneNamedOutsideTheCodePageLogAndRecord) {
    ForeignFolder folder;
    const std::wstring out = folder.File(L"out");
    ASSERT_TRUE(CreateDirectoryW(out.c_str(), nullptr));
    const std::wstring ini = folder.File(L"setting_record.ini");
    WriteUnicodeIni(ini, L"Output", L"path", out);
    WriteUnicodeIni(ini, L"Record", L"Check_Countdown", L"0");
    WriteUnicodeIni(ini, L"Record", L"Check_AutoStartup", L"1");
    const std::wstring mainIni = folder.File(L"Tessel.ini");
    WriteUnicodeIni(mainIni, L"Info", L"MainAudioSel", L"2");  // the microphone alone
    WriteUnicodeIni(mainIni, L"Audio", L"MicVolume", fixture_devices::kForeignToneDeviceNameW);

    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = nullptr;
    ASSERT_TRUE(ui_test::PumpUntil([&] { return (window = program.MainWindow()) != nullptr; }, kStartWaitMs));
    EXPECT_EQ(FilesIn(folder.File(L"logger\\"), L"log*.txt").size(), 1u) << "the log beside the program";
    ASSERT_TRUE(ui_test::PumpUntil([] { return FindWindowW(L"toolbar", nullptr) != nullptr; }, kStartWaitMs))
        << "recording";
    ui_test::Pump(1500);
    PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(GlobalAddAtomW(L"Ts_RecordStart_Hotkey")) - 0xC000, 0);
    EXPECT_TRUE(ui_test::PumpUntil([] { return FindWindowW(L"toolbar", nullptr) == nullptr; }, kStartWaitMs));
    PostMessageW(window, WM_CLOSE, 0, 0);
    EXPECT_EQ(program.WaitForExit(), 0u);

    const std::vector<std::wstring> recorded = FilesIn(out + L"\\", L"*.mp4");
    ASSERT_EQ(recorded.size(), 1u);
    ProbedFile file = ProbeFile(out + L"\\" + recorded[0]);
    ASSERT_TRUE(file.opened);
    EXPECT_NE(file.Find(AVMEDIA_TYPE_AUDIO), nullptr) << "the microphone's sound";
    const std::vector<std::wstring> logs = FilesIn(folder.File(L"logger\\"), L"log*.txt");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(testing_support::ReadFileBytes(folder.File(L"logger\\") + logs[0]).find("no graph of its own"),
              std::string::npos)
        << "the microphone found by its name and read through the capture's own graph";
}

namespace {

// The Linux path of a Windows path, through Wine's kernel32; empty outside Wine.
std::wstring UnixPathOf(const std::wstring& path) {
    using ToUnix = char*(CDECL*)(LPCWSTR);
    auto toUnix = reinterpret_cast<ToUnix>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* unixPath = toUnix ? toUnix(path.c_str()) : nullptr;
    if (!unixPath) return std::wstring();
    std::wstring result = Utf8ToWide(unixPath);
    HeapFree(GetProcessHeap(), 0, unixPath);
    return result;
}

// Runs a shell command line on the host and waits for its status, which it leaves
// in a file (Wine gives no exit code of a host program). True for status 0.
bool RunHostShell(const std::wstring& script) {
    testing_support::TempDir place;
    const std::wstring status = place.File(L"status");
    std::wstring command =
        testing_support::HostProgram(L"bash") + L" -c \"" + script + L"; echo $? > '" + UnixPathOf(status) + L"'\"";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return false;
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    std::string written;
    ui_test::PumpUntil(
        [&] { return !(written = testing_support::ReadFileBytes(status)).empty() && written.back() == '\n'; },
        kStartWaitMs);
    return written == "0\n";
}

// The folder made read-only in place for the test's time (a bind mount of itself,
// remounted read-only: Wine runs as root here, so file modes alone would not stop
// its writes). Needs root.
class ReadOnlyMount {
public:
    explicit ReadOnlyMount(const std::wstring& folder) : unix_(UnixPathOf(folder)) {
        if (unix_.empty()) return;
        const std::wstring quoted = L"'" + unix_ + L"'";
        mounted_ = RunHostShell(L"mount --bind " + quoted + L" " + quoted);
        readOnly_ = mounted_ && RunHostShell(L"mount -o remount,ro,bind " + quoted);
    }
    // Lazily: a file the ended program's Wine still holds open would keep a plain
    // unmount from happening, and the read-only folder would outlive the test.
    ~ReadOnlyMount() {
        if (mounted_) RunHostShell(L"umount -l '" + unix_ + L"'");
    }
    bool ReadOnly() const { return readOnly_; }

private:
    std::wstring unix_;
    bool mounted_ = false, readOnly_ = false;
};

std::wstring KnownFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, 0, nullptr, &path)) && path) folder = std::wstring(path) + L"\\Vistrel\\";
    CoTaskMemFree(path);
    return folder;
}

std::wstring SelAreaOf(const std::wstring& ini) {
    wchar_t text[256] = {};
    GetPrivateProfileSectionW(L"SelArea", text, 256, ini.c_str());
    for (wchar_t* c = text; *c || c[1]; ++c)
        if (!*c) *c = L';';
    return text;
}

}  // namespace

// Installed where the user may not write (C:\Program Files): the files are kept
// per user (%APPDATA%\Vistrel, the logs %LOCALAPPDATA%\Vistrel), the user is told so
// once, and a setting changed in one run holds in the next.
TEST_F(ProgramTest, AProgramFolderThatCannotBeWrittenKeepsItsFilesPerUser) {
    const std::wstring files = KnownFolder(FOLDERID_RoamingAppData), logs = KnownFolder(FOLDERID_LocalAppData);
    ASSERT_FALSE(files.empty());
    testing_support::RemoveTree(files);
    testing_support::RemoveTree(logs);
    ReadOnlyMount readOnly(folder.path());
    if (!readOnly.ReadOnly()) {
        if (testing_support::InCi()) FAIL() << "a read-only mount needs root";
        GTEST_SKIP() << "a read-only mount needs root";
    }
    ASSERT_FALSE(testing_support::WriteFileBytes(folder.File(L"probe.txt"), "x")) << "the folder is read-only";

    const int32_t picked[4] = {200, 150, 600, 450};  // a 400 x 300 area from the picker
    std::wstring selArea;
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run == 0 ? "first run" : "second run");
        std::atomic<bool> stop{false}, tipSeen{false};
        std::thread closer([&] {  // the tip is modal: closed as soon as it shows
            while (!stop) {
                HWND tip = FindWindowW(L"MsgTipWnd", L"RecordTipDialog");
                if (tip && IsWindowVisible(tip)) {
                    tipSeen = true;
                    PostMessageW(tip, WM_CLOSE, 1, 0);
                }
                Sleep(20);
            }
        });
        Program program(folder.path(), L"Vistrel.exe");
        ASSERT_TRUE(program.Started());
        HWND window = ShownWindow(program);
        if (run == 0) {
            EXPECT_TRUE(ui_test::PumpUntil([&] { return tipSeen.load(); }, kStartWaitMs)) << "told where";
            COPYDATASTRUCT copy = {0, 16, const_cast<int32_t*>(picked)};
            DWORD_PTR answer = 0;
            SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&copy), SMTO_NORMAL, kStartWaitMs,
                                &answer);
        } else {
            ui_test::Pump(1500);  // the tip would show within half a second
        }
        PostMessageW(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(program.WaitForExit(), 0u);
        stop = true;
        closer.join();
        EXPECT_EQ(tipSeen.load(), run == 0) << "told once";
        EXPECT_EQ(FilesIn(logs + L"logger\\", L"log*.txt").size(), static_cast<size_t>(run + 1));
        const std::wstring kept = SelAreaOf(files + L"Tessel.ini");
        if (run == 0) {
            EXPECT_NE(kept.find(L"SelAreaW=400;SelAreaH=300"), std::wstring::npos) << WideToUtf8(kept);
            selArea = kept;
        } else {
            EXPECT_EQ(kept, selArea) << "read back at the start and written again at the end";
        }
    }
    EXPECT_TRUE(testing_support::FileExists(files + L"record_hotkey.ini"));
    testing_support::RemoveTree(files);
    testing_support::RemoveTree(logs);
}

// A second start while the first instance, its main window gone after a quit, is
// still making its recordings whole: the second says so in a box of its own instead
// of ending unseen, and brings the window of the files forward.
TEST_F(ProgramTest, ASecondStartWhileTheFirstFinishesItsFilesSaysSo) {
    const wchar_t* const finishingClass = L"VistrelFinishingWnd";
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, L"TsRecord");
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = finishingClass;
    RegisterClassW(&wc);
    HWND finishing = CreateWindowExW(0, finishingClass, L"finishing", WS_POPUP, 100, 100, 200, 100, nullptr, nullptr,
                                     wc.hInstance, nullptr);
    ASSERT_NE(finishing, nullptr);
    Program second(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(second.Started());
    HWND box = nullptr;
    EXPECT_TRUE(
        ui_test::PumpUntil([&] { return (box = FindWindowW(L"#32770", L"Tessel录屏")) != nullptr; }, kStartWaitMs))
        << "the second start tells the user";
    wchar_t text[512] = {};
    if (box) {
        EnumChildWindows(
            box,
            [](HWND child, LPARAM into) -> BOOL {
                wchar_t part[512] = {};
                GetWindowTextW(child, part, 512);
                if (wcsstr(part, L"正在保存")) wcscpy(reinterpret_cast<wchar_t*>(into), part);
                return TRUE;
            },
            reinterpret_cast<LPARAM>(text));
        PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
    EXPECT_NE(wcsstr(text, L"正在保存上次的录制文件"), nullptr) << WideToUtf8(text);
    EXPECT_EQ(second.WaitForExit(), 1u);
    EXPECT_TRUE(IsWindowVisible(finishing)) << "the window of the files is brought forward";
    EXPECT_FALSE(testing_support::FileExists(folder.File(L"logger"))) << "the second start made no log";
    DestroyWindow(finishing);
    UnregisterClassW(finishingClass, wc.hInstance);
    CloseHandle(event);
}

namespace {

// Keys pressed together as the user presses them (SendInput): down in order, up
// in the reverse order ({VK_MENU, 'L'} is Alt+L).
void PressKeys(std::initializer_list<WORD> keys) {
    std::vector<INPUT> inputs;
    for (WORD vk : keys) {
        INPUT down = {};
        down.type = INPUT_KEYBOARD;
        down.ki.wVk = vk;
        inputs.push_back(down);
    }
    for (auto it = keys.end(); it != keys.begin();) {
        INPUT up = {};
        up.type = INPUT_KEYBOARD;
        up.ki.wVk = *--it;
        up.ki.dwFlags = KEYEVENTF_KEYUP;
        inputs.push_back(up);
    }
    SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool Shown(const wchar_t* windowClass) {
    HWND window = FindWindowW(windowClass, nullptr);
    return window && IsWindowVisible(window);
}

}  // namespace

// Each of the six default hotkeys, pressed as keys on the running program, does
// its own job: Alt+R starts the area picker, F8 starts the recording, Alt+L takes
// a screenshot, Ctrl+Q shows and hides the spotlight, F1 the drawing toolbar,
// Alt+F2 pauses and resumes, and F8 stops the recording, which is then listed.
TEST_F(ProgramTest, EachDefaultHotkeyDoesItsOwnJob) {
    const std::wstring out = RecordIntoOut();
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = ShownWindow(program);
    ASSERT_NE(window, nullptr);
    const std::wstring stdoutPath = folder.File(L"stdout.txt");
    auto printedSince = [&](size_t from, const char* text) {
        return testing_support::ReadFileBytes(stdoutPath).find(text, from) != std::string::npos;
    };
    auto printedSoFar = [&] { return testing_support::ReadFileBytes(stdoutPath).size(); };

    PressKeys({VK_MENU, 'R'});
    HWND picker = nullptr;
    ASSERT_TRUE(ui_test::PumpUntil([&] { return (picker = FindWindowW(L"UISnapwickFrame", nullptr)) != nullptr; },
                                   kStartWaitMs))
        << "Alt+R: the area picker";
    ui_test::PumpUntil([&] { return IsWindowVisible(picker) != FALSE; }, kStartWaitMs);
    PostMessageW(picker, WM_RBUTTONUP, 0, 0);  // the picker's cancel
    ASSERT_TRUE(ui_test::PumpUntil([] { return !FindWindowW(L"UISnapwickFrame", nullptr); }, kStartWaitMs));
    ASSERT_TRUE(ui_test::PumpUntil([&] { return IsWindowVisible(window) && !IsIconic(window); }, kStartWaitMs))
        << "the main window is back";

    PressKeys({VK_F8});
    ASSERT_TRUE(ToolbarUp(true)) << "F8: recording";

    PressKeys({VK_MENU, 'L'});
    EXPECT_TRUE(ui_test::PumpUntil([&] { return FilesIn(out, L"*.jpg").size() == 1; }, kStartWaitMs))
        << "Alt+L: a screenshot";
    EXPECT_FALSE(Shown(L"spotlight_wnd"));

    PressKeys({VK_CONTROL, 'Q'});
    EXPECT_TRUE(ui_test::PumpUntil([] { return Shown(L"spotlight_wnd"); }, kStartWaitMs)) << "Ctrl+Q: the spotlight";
    PressKeys({VK_CONTROL, 'Q'});
    EXPECT_TRUE(ui_test::PumpUntil([] { return !Shown(L"spotlight_wnd"); }, kStartWaitMs)) << "Ctrl+Q: off again";

    PressKeys({VK_F1});
    EXPECT_TRUE(ui_test::PumpUntil([] { return Shown(L"drawtoolbar"); }, kStartWaitMs)) << "F1: the drawing toolbar";
    PressKeys({VK_F1});
    EXPECT_TRUE(ui_test::PumpUntil([] { return !Shown(L"drawtoolbar"); }, kStartWaitMs)) << "F1: hidden again";

    size_t from = printedSoFar();
    PressKeys({VK_MENU, VK_F2});
    EXPECT_TRUE(ui_test::PumpUntil([&] { return printedSince(from, "g_recordeState = _PauseState;"); }, kStartWaitMs))
        << "Alt+F2: paused";
    from = printedSoFar();
    PressKeys({VK_MENU, VK_F2});
    EXPECT_TRUE(
        ui_test::PumpUntil([&] { return printedSince(from, "g_recordeState = _RecordingState;"); }, kStartWaitMs))
        << "Alt+F2: recording again";
    EXPECT_EQ(FilesIn(out, L"*.jpg").size(), 1u) << "no other key took a screenshot";
    // The keys above may all be handled within a tenth of a second of the start, and a
    // file that holds no picture is not kept: stop once one is on the disk.
    EXPECT_TRUE(ui_test::PumpUntil(
        [&] {
            const std::vector<std::wstring> recorded = FilesIn(out, L"*.mp4");
            if (recorded.size() != 1) return false;
            const ProbedFile file = ProbeFile(out + recorded[0]);
            return file.Find(AVMEDIA_TYPE_VIDEO) && file.Find(AVMEDIA_TYPE_VIDEO)->Seconds() > 0;
        },
        kStartWaitMs))
        << "a picture in the file";

    PressKeys({VK_F8});
    EXPECT_TRUE(ToolbarUp(false)) << "F8: stopped";
    EXPECT_TRUE(ui_test::PumpUntil([&] { return Listed().size() == 1; }, kStartWaitMs)) << "the recording is listed";
    ExpectCleanEnd(program, window);
    EXPECT_EQ(FilesIn(out, L"*.mp4").size(), 1u);
    if (HasFailure()) printf("The program's output:\n%s\n", testing_support::ReadFileBytes(stdoutPath).c_str());
}

// A task saved in "PlanTasks.xml" beside the program (a daily one, due 15 s from
// now) fires in the started program: the whole screen is recorded by itself for
// the task's length, and the recording is listed.
TEST_F(ProgramTest, ATaskSavedInItsFileRecordsByItselfInTheStartedProgram) {
    const std::wstring out = RecordIntoOut();
    TaskInfo task(time(nullptr) + 15 - 300);  // its start is 300 s from the time given
    task.Name = L"Task 1";
    task.Repeat = L"0,1,2,3,4,5,6";
    task.Duration = 2;
    task.RegionMode = 1;
    task.AudioInput = 0;
    task.Status = true;
    ASSERT_TRUE(AddTaskToFile(folder.File(L"PlanTasks.xml"), task));
    Program program(folder.path(), L"Vistrel.exe");
    ASSERT_TRUE(program.Started());
    HWND window = ShownWindow(program);
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(FilesIn(out, L"*.mp4").empty()) << "nothing recorded before the task's time";
    ASSERT_TRUE(ToolbarUp(true)) << "the task started a recording";
    ASSERT_TRUE(ToolbarUp(false)) << "and its length ended it";
    EXPECT_TRUE(ui_test::PumpUntil([&] { return Listed().size() == 1; }, kStartWaitMs)) << "listed";
    ExpectCleanEnd(program, window);
    const std::vector<std::wstring> recorded = FilesIn(out, L"*.mp4");
    ASSERT_EQ(recorded.size(), 1u);
    EXPECT_EQ(Listed(), std::vector<std::string>{WideToChs(recorded[0])});
    ProbedFile file = ProbeFile(out + recorded[0]);
    ASSERT_NE(file.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_VIDEO)->width, GetSystemMetrics(SM_CXSCREEN)) << "the whole screen";
    EXPECT_EQ(file.Find(AVMEDIA_TYPE_AUDIO), nullptr) << "the task records no sound";
}
