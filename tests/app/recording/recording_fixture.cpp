/*
 * A shared harness for the recording tests: SetUpTestSuite creates one main window and a temporary
 * output folder that every case reuses. SetUp returns each case to suite defaults: settings,
 * auto-stop options, power counters, record globals, and an emptied folder. TearDown stops any
 * recording and waits for its files. WaitFor pumps the UI thread until a condition holds, and the
 * other waits are built on it. DialogCloser closes a dialog from a polling thread, and Backdrop
 * lays a black window under the whole screen.
 */
#include "tests/app/recording/recording_fixture.h"

#include <algorithm>

#include "app/startup.h"
#include "common/posted_records.h"
#include "common/program_path.h"
#include "common/record_globals.h"
#include "engine/vistreler.h"
#include "shell/custom_messages.h"
#include "tests/app/frame/frame_test_support.h"
#include "tests/app/frame/shell_probe.h"
#include "tests/support/record_globals_reset.h"
#include "tests/ui/ui_test_support.h"

using namespace frame_test;

// Shared by every case of the suite; when creation fails, created stays false and each SetUp
// assertion fails.
CVistrelFrame* RecordingTest::frame = nullptr;
bool RecordingTest::created = false;
testing_support::TempDir* RecordingTest::output = nullptr;
RecordingPower RecordingTest::power;

DialogCloser::DialogCloser(const wchar_t* className, const wchar_t* windowName, UINT code)
    : m_className(className), m_windowName(windowName), m_code(code) {
    // The thread captures this, so it must be joined before the members go, as the destructor
    // does.
    m_thread = std::thread([this] {
        while (!m_stop) {
            // Every window of the class and name: a hidden one left by an earlier
            // dialog may come first.
            for (HWND dialog = FindWindowExW(nullptr, nullptr, m_className.c_str(), m_windowName.c_str()); dialog;
                 dialog = FindWindowExW(nullptr, dialog, m_className.c_str(), m_windowName.c_str())) {
                if (!IsWindowVisible(dialog)) continue;
                // Seen() turns true before the dialog has handled the posted WM_CLOSE; m_code
                // travels as its wParam.
                m_seen = true;
                PostMessageW(dialog, WM_CLOSE, m_code, 0);
            }
            Sleep(20);
        }
    });
}

Backdrop::Backdrop() {
    WNDCLASSW wc = {};
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"RecordingTestBackdrop";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // A second Backdrop's registration fails because the class exists; CreateWindowExW still finds
    // the class by name.
    RegisterClassW(&wc);
    hwnd_ = CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, wc.lpszClassName, L"", WS_POPUP, 0, 0,
                            GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                            wc.hInstance, nullptr);
    // Shown at the bottom of the z-order and never activated, so it takes no focus from the
    // windows under test.
    SetWindowPos(hwnd_, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
}

DialogCloser::~DialogCloser() {
    m_stop = true;
    // The loop sees m_stop within one 20 ms sleep plus one pass.
    m_thread.join();
}

void RecordingTest::SetUpTestSuite() {
    EnsureProgramSkin();
    RemoveIniFiles();
    // Made before Configure, which reads output's path.
    output = new testing_support::TempDir;
    for (const wchar_t* list : {L"videolist.txt", L"capture_pic_list.txt"})
        testing_support::DeleteFileIfExists(GetAppFilePath(list));
    Configure();
    testing_support::ResetRecordGlobals();
    frame = new CVistrelFrame();
    created = CreateMainWindow(*frame);
    // The frame keeps this pointer, so SetUp resets power in place rather than replacing it.
    if (created) frame->SetPowerActions(&power);
}

void RecordingTest::TearDownTestSuite() {
    if (frame && frame->GetHWND()) DestroyWindow(frame->GetHWND());
    MSG msg;
    // Removes a WM_QUIT the destruction may have left in the queue.
    PeekMessageW(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
    delete frame;
    frame = nullptr;
    delete output;
    output = nullptr;
    RemoveIniFiles();
    for (const wchar_t* list : {L"videolist.txt", L"capture_pic_list.txt"})
        testing_support::DeleteFileIfExists(GetAppFilePath(list));
}

void RecordingTest::SetUp() {
    ASSERT_TRUE(created);
    ASSERT_FALSE(frame->IsRecordingUnderWay()) << "each case starts stopped";
    Configure();
    frame->ProgressBoard().SetAutoStopOptions(AutoStopOptions{});
    power = RecordingPower{};
    testing_support::ResetRecordGlobals();
    // Only recordings and pictures are removed.
    for (const wchar_t* pattern : {L"*.mp4", L"*.mp3", L"*.flv", L"*.jpg", L"*.png"})
        for (const std::wstring& name : FilesIn(output->path(), pattern))
            testing_support::DeleteFileIfExists(output->File(name));
    ShowWindow(Hwnd(), SW_SHOWNORMAL);
}

void RecordingTest::TearDown() {
    // Stopped first, since WaitForFinishedFiles waits on the files a stop finishes.
    if (frame->IsRecordingUnderWay()) frame->onStopRecord();
    EXPECT_TRUE(WaitForFinishedFiles());
    ui_test::Pump(50);
    WriteMainIni(L"Audio", L"MicVolume", nullptr);
}

void RecordingTest::Configure(const std::function<void(SettingRecord&)>& change) {
    SettingRecord settings = CSettingData::GetInstance()->GetSettings();
    // Drops the path's last character, e.g. "D:\out\" is saved as "D:\out".
    settings.path = output->path().substr(0, output->path().size() - 1);
    settings.Check_Countdown = false;
    settings.Division = false;
    settings.Check_Hide_Task = false;
    // Applied after the suite defaults, so it can override them.
    if (change) change(settings);
    CSettingData::GetInstance()->Save(settings);
}

void RecordingTest::ChooseFullScreen(bool mic) {
    frame->SelectFullScreen();
    ui_test::Pump(30);
    g_recordSources = kSourceScreen | (mic ? kSourceMicrophone : 0);
    WriteMainIni(L"Audio", L"MicVolume", mic ? L"vistrel-test-tone" : nullptr);
}

// Like ui_test::PumpUntil, but a round of handling ends after 100 ms: a recorded
// window that repaints all the time (the noise window, the webcam window) keeps the
// queue from ever running empty, and the condition would never be asked.
bool RecordingTest::WaitFor(const std::function<bool()>& done, DWORD timeoutMs) {
    constexpr DWORD kRoundMs = 100;
    const DWORD start = GetTickCount();
    for (;;) {
        MSG msg;
        const DWORD round = GetTickCount();
        // Each round ends after 100 ms even if messages keep arriving, so done() runs at least
        // that often.
        while (GetTickCount() - round < kRoundMs && PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            // DuiLib's translator gets the first look; messages it doesn't take go through normal
            // dispatch.
            if (!DuiLib::CPaintManagerUI::TranslateMessage(&msg)) {
                TranslateMessage(&msg);
                DispatchMessageW(&msg);
            }
        }
        if (done()) return true;
        // Unsigned subtraction keeps the elapsed time right across a tick-count wrap.
        if (GetTickCount() - start >= timeoutMs) return false;
        // Sleeps up to 5 ms or until new input arrives, so the loop doesn't spin.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

bool RecordingTest::WaitUntilRecording() {
    return WaitFor([] { return g_recordeState == _RecordingState; });
}

bool RecordingTest::WaitForFinishedFiles() {
    return WaitFor([] { return !frame->FilesBeingFinished(); }, 60000);
}

bool RecordingTest::WaitForBytes(uint64_t bytes) {
    // Recorder() may be null between recorders, so it is checked before use.
    return WaitFor([&] { return frame->Recorder() && frame->Recorder()->m_nSaveFileSize >= bytes; });
}

void RecordingTest::SendHotkey(const wchar_t* atomName) {
    // String atoms start at 0xC000, so the wParam sent is the name's atom minus 0xC000.
    SendMessageW(Hwnd(), WM_HOTKEY, static_cast<WPARAM>(GlobalAddAtomW(atomName)) - 0xC000, 0);
}

void RecordingTest::SendRequest(const RecordRequest& request) {
    auto* copy = new RecordRequest(request);
    RegisterPostedRecord(copy);
    // SendMessage runs the handler before returning, so the request has been accepted or refused
    // by then.
    SendMessageW(Hwnd(), WM_PLAN_START_RECORD, reinterpret_cast<WPARAM>(copy), 0);
}

std::vector<std::wstring> RecordingTest::Recordings() const {
    std::vector<std::wstring> files;
    for (const wchar_t* pattern : {L"*.mp4", L"*.mp3", L"*.flv"})
        for (const std::wstring& name : FilesIn(output->path(), pattern)) files.push_back(name);
    std::sort(files.begin(), files.end());
    return files;
}

int RecordingTest::LogSize() { return static_cast<int>(LogLines().size()); }
