#include "app/single_instance.h"

#include "app/finishing_wnd.h"
#include "app/vistrel_frame.h"
#include "common/logger.h"
#include "shell/custom_messages.h"

const wchar_t kTellFirstIsElevated[] =
    L"Tessel录屏已经以管理员身份运行，无法从这里打开它的窗口。请从任务栏或托盘图标打开它。";
const wchar_t kTellFirstIsFinishing[] = L"Tessel录屏正在保存上次的录制文件，完成后会自动退出，请稍后再打开。";

namespace {

HANDLE g_singleInstanceEvent = nullptr;  // never closed: its life is the instance's

class WindowsInstanceSystem : public InstanceSystem {
public:
    HANDLE CreateNamedEvent(const wchar_t* name, DWORD* lastError) override {
        HANDLE event = CreateEventW(nullptr, FALSE, FALSE, name);
        *lastError = GetLastError();
        return event;
    }
    void CloseEvent(HANDLE event) override { CloseHandle(event); }
    HWND FindWindowOfClass(const wchar_t* windowClass) override { return FindWindowW(windowClass, nullptr); }
    void ShowWindowInFront(HWND window) override {
        ShowWindow(window, SW_SHOWNORMAL);
        SetForegroundWindow(window);
    }
    bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD* lastError) override {
        SetLastError(ERROR_SUCCESS);
        const bool posted = PostMessageW(window, message, wParam, lParam) != FALSE;
        *lastError = posted ? ERROR_SUCCESS : GetLastError();
        return posted;
    }
    void Tell(const wchar_t* text) override {
        MessageBoxW(nullptr, text, kMainWindowTitle, MB_OK | MB_ICONINFORMATION | MB_SETFOREGROUND);
    }
};

// The first instance's main window: shown, WM_SHOW_SEL_AREA with 1, foreground.
// Without one, its window of finishing files; without either it is still starting.
void ReachFirstInstance(InstanceSystem& system) {
    const char* where = "ClaimSingleInstance";
    if (HWND main = system.FindWindowOfClass(kMainWindowClass)) {
        system.ShowWindowInFront(main);
        DWORD error = ERROR_SUCCESS;
        if (system.Post(main, WM_SHOW_SEL_AREA, 1, 0, &error)) return;
        LogConsole(where, "[error]%lu the first instance's window cannot be reached", error);
        if (error == ERROR_ACCESS_DENIED) system.Tell(kTellFirstIsElevated);  // UIPI: it runs elevated
        return;
    }
    if (HWND finishing = system.FindWindowOfClass(kFinishingWindowClass)) {
        system.ShowWindowInFront(finishing);
        system.Tell(kTellFirstIsFinishing);
    }
}

}  // namespace

bool ClaimSingleInstance(InstanceSystem& system) {
    DWORD error = ERROR_SUCCESS;
    HANDLE event = system.CreateNamedEvent(kSingleInstanceEvent, &error);
    if (event && error == ERROR_ALREADY_EXISTS) {
        system.CloseEvent(event);
        ReachFirstInstance(system);
        return false;
    }
    // An elevated first instance's event: its default security lets a process of the
    // user's own (lower) integrity not even open it.
    if (!event && error == ERROR_ACCESS_DENIED) {
        ReachFirstInstance(system);
        return false;
    }
    g_singleInstanceEvent = event;
    return true;
}

bool ClaimSingleInstance() {
    WindowsInstanceSystem system;
    return ClaimSingleInstance(system);
}
