// The real desktop shell on windows of the taskbars' classes: hiding the taskbar
// while recording hides the one of every monitor, and showing it shows them all.
#include <gtest/gtest.h>

#include <windows.h>

#include <vector>

#include "app/desktop_shell.h"

namespace {

// A visible window of the class, made by this test (no shell runs under the tests).
class FakeTaskbar {
public:
    explicit FakeTaskbar(const wchar_t* windowClass) {
        WNDCLASSW wc = {};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = windowClass;
        RegisterClassW(&wc);  // a second registration of the class fails harmlessly
        hwnd = CreateWindowExW(WS_EX_TOOLWINDOW, windowClass, L"", WS_POPUP | WS_VISIBLE, 0, 0, 40, 10, nullptr,
                               nullptr, wc.hInstance, nullptr);
    }
    ~FakeTaskbar() { DestroyWindow(hwnd); }
    HWND hwnd;
};

}  // namespace

TEST(DesktopShell, EveryMonitorsTaskbarIsHiddenAndShownAgain) {
    FakeTaskbar primary(L"Shell_TrayWnd");
    FakeTaskbar second(L"Shell_SecondaryTrayWnd");
    FakeTaskbar third(L"Shell_SecondaryTrayWnd");
    const std::vector<HWND> taskbars = {primary.hwnd, second.hwnd, third.hwnd};
    for (HWND t : taskbars) ASSERT_TRUE(IsWindowVisible(t));

    SetTaskbarShown(false);
    EXPECT_TRUE(RecordedDesktopChanges() & kDesktopTaskbarHidden) << "kept until given back";
    for (size_t i = 0; i < taskbars.size(); ++i) EXPECT_FALSE(IsWindowVisible(taskbars[i])) << "taskbar " << i;
    SetTaskbarShown(true);
    for (size_t i = 0; i < taskbars.size(); ++i) EXPECT_TRUE(IsWindowVisible(taskbars[i])) << "taskbar " << i;
    EXPECT_FALSE(RecordedDesktopChanges() & kDesktopTaskbarHidden);
}
