/*
 * Starts the program step by step: choose the data folders, restart elevated if the settings call
 * for it, claim the single instance, install the crash filter, and give back desktop changes left
 * by an earlier run. It then starts COM and OLE, loads the zipped skin, and runs the main window's
 * message loop. Teardown runs in reverse: the frame goes first, then the resource manager, OLE and
 * COM. Each early exit returns its own code.
 */
#include "app/startup.h"

#include <objbase.h>
#include <ole2.h>

#include <cwchar>
#include <new>

#include "app/crash_dump.h"
#include "app/desktop_shell.h"
#include "app/elevation.h"
#include "app/single_instance.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "common/program_path.h"
#include "common/text_convert.h"
#include "ui/duilib.h"

using namespace DuiLib;

namespace {

void TellStartFailed() {
    MessageBoxW(nullptr, L"Tessel录屏无法启动：程序的界面资源缺失或已损坏，请重新安装。", kMainWindowTitle,
                MB_OK | MB_ICONERROR);
}

// VISTREL_SLOW_MESSAGE_MS=N in the environment (the latency benchmark's switch): the
// console tells of each UI-thread message whose handling took N ms or more.
void WatchSlowMessages() {
    wchar_t value[16] = {};
    // On success the length excludes the terminating null; a value too long for the buffer returns
    // the size it needs (16 or more), so it counts as unset.
    const DWORD length = GetEnvironmentVariableW(L"VISTREL_SLOW_MESSAGE_MS", value, 16);
    // "50" gives length 2 and threshold 50; text that is not a number parses to 0 and leaves
    // watching off.
    const double threshold = length > 0 && length < 16 ? wcstod(value, nullptr) : 0;
    if (threshold <= 0) return;
    CPaintManagerUI::SetSlowMessageNotice(threshold, [](const MSG& msg, double ms) {
        wchar_t windowClass[64] = {};
        if (msg.hwnd) GetClassNameW(msg.hwnd, windowClass, 64);
        LogConsole("CPaintManagerUI::MessageLoop", "slow message [msg]0x%04x [wParam]%llu [window]%s [ms]%.0f",
                   msg.message, static_cast<unsigned long long>(msg.wParam), WideToUtf8(windowClass).c_str(), ms);
    });
}

// Steps 8 to 10: the window, the loop, and everything released in order.
// leftChanges: what the last run left changed on the desktop and was given back.
int RunMainWindow(DWORD leftChanges) {
    auto* frame = new (std::nothrow) CVistrelFrame();
    // The nothrow new yields null instead of throwing when memory runs out.
    if (!frame) return kExitStartFailed;
    if (leftChanges)
        LogBoth("VistrelMain", "[changes]%lu left by a run that did not end cleanly: given back",
                static_cast<unsigned long>(leftChanges));
    if (!CreateMainWindow(*frame)) {
        LogBoth("VistrelMain", "the main window could not be created error");
        // Creation failed, so nothing else owns the frame.
        delete frame;
        TellStartFailed();
        return kExitStartFailed;
    }
    WatchSlowMessages();
    CPaintManagerUI::MessageLoop();
    frame->FinishFilesAfterQuit();  // the recordings being made whole, in sight
    delete frame;                   // its destructor runs before COM goes
    return kExitNormal;
}

}  // namespace

std::wstring GetSettingIniPath() { return GetAppFilePath(L"setting_record.ini"); }

bool SetupSkin() {
    CPaintManagerUI::SetResourceType(UILIB_ZIPRESOURCE);
    CPaintManagerUI::SetResourcePath(CPaintManagerUI::GetInstancePath() + L"skin\\Vistrel\\");
    HINSTANCE module = CPaintManagerUI::GetResourceDll();
    HRSRC found = FindResourceW(module, MAKEINTRESOURCEW(kSkinResourceId), L"ZIP");
    if (!found) return false;
    bool ready = false;
    HGLOBAL loaded = LoadResource(module, found);
    // A resource that cannot be loaded or has zero size leaves ready false.
    DWORD size = loaded ? SizeofResource(module, found) : 0;
    if (size > 0) {
        ready = CPaintManagerUI::SetResourceZip(LockResource(loaded), size) &&
                CResourceManager::GetInstance()->LoadResource(L"res.xml");
    }
    if (loaded) FreeResource(loaded);
    return ready;
}

bool CreateMainWindow(CVistrelFrame& frame) {
    if (!frame.Create(nullptr, kMainWindowTitle, kMainWindowStyle, 0, 0, 0, kMainWindowWidth, kMainWindowHeight))
        return false;
    ::ShowWindow(frame.GetHWND(), SW_SHOW);
    return true;
}

int VistrelMain(HINSTANCE instance, const char* commandLine) {
    GetDataFolders();  // chosen once, before any file is read
    // A restart means another process carries the program on, so this one ends normally.
    if (RestartIfElevationNeeded(GetSettingIniPath(), commandLine)) return kExitNormal;
    // Checked before the crash filter and the desktop changes, so a second start leaves the first
    // instance's desktop state untouched.
    if (!ClaimSingleInstance()) return kExitOtherInstance;
    InstallCrashFilter();
    const DWORD leftChanges = GiveBackLeftDesktopChanges();
    if (FAILED(CoInitialize(nullptr))) return kExitStartFailed;
    OleInitialize(nullptr);
    CPaintManagerUI::SetInstance(instance);
    // A skin failure is only logged here; the start still goes on.
    if (!SetupSkin()) LogBoth("VistrelMain", "the skin resource %u could not be loaded error", kSkinResourceId);
    SetPriorityClass(GetCurrentProcess(), HIGH_PRIORITY_CLASS);
    int code = RunMainWindow(leftChanges);
    // Released only after RunMainWindow has deleted the frame, and before OLE and COM go.
    CResourceManager::GetInstance()->Release();
    OleUninitialize();
    CoUninitialize();
    return code;
}
