// The single-instance check against the answers Windows documents, through its seam.
// Wine runs every process as an administrator with no integrity levels, so two of its
// answers cannot be seen here: CreateEventW on the event of an elevated first
// instance fails with ERROR_ACCESS_DENIED for a start at the user's own level (its
// default security grants a lower level no access), and PostMessageW to a window of
// a higher integrity level fails with ERROR_ACCESS_DENIED (UIPI: "When a message is
// blocked by UIPI the last error ... is set to 5").
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/finishing_wnd.h"
#include "app/single_instance.h"
#include "shell/custom_messages.h"

namespace {

// Fake window handles that are only compared by value in the fake and the expectations, and never
// passed to Windows.
const HWND kMainWindow = reinterpret_cast<HWND>(0x1001);
const HWND kFinishingWindow = reinterpret_cast<HWND>(0x1002);

// Stands in for the system calls. A case sets the public answer fields before ClaimSingleInstance
// runs and reads the recording fields after it.
class FakeInstanceSystem : public InstanceSystem {
public:
    // Keeps the requested name so each case can check it, and returns the preset handle and error
    // as one answer. A real handle with ERROR_ALREADY_EXISTS plays a running first instance, and a
    // null handle with ERROR_ACCESS_DENIED plays an elevated one.
    HANDLE CreateNamedEvent(const wchar_t* name, DWORD* lastError) override {
        eventName = name;
        *lastError = eventError;
        return eventHandle;
    }
    void CloseEvent(HANDLE event) override { closed.push_back(event); }
    // A window is found only when its flag is set and the class matches exactly, so any other
    // class name gives nullptr.
    HWND FindWindowOfClass(const wchar_t* windowClass) override {
        if (mainWindow && std::wstring(windowClass) == kMainWindowClass) return kMainWindow;
        if (finishingWindow && std::wstring(windowClass) == kFinishingWindowClass) return kFinishingWindow;
        return nullptr;
    }
    void ShowWindowInFront(HWND window) override { shown.push_back(window); }
    // A failed post records nothing, so posted lists only messages that went through. LPARAM is
    // not recorded or checked.
    bool Post(HWND window, UINT message, WPARAM wParam, LPARAM, DWORD* lastError) override {
        *lastError = postError;
        if (postError != ERROR_SUCCESS) return false;
        posted.push_back({window, message, wParam});
        return true;
    }
    void Tell(const wchar_t* text) override { told.push_back(text); }

    // The default non-null handle matches an event that was made.
    HANDLE eventHandle = reinterpret_cast<HANDLE>(0x2001);
    DWORD eventError = ERROR_SUCCESS;
    bool mainWindow = false, finishingWindow = false;
    DWORD postError = ERROR_SUCCESS;

    std::wstring eventName;
    std::vector<HANDLE> closed;
    std::vector<HWND> shown;
    struct Posted {
        HWND window;
        UINT message;
        WPARAM wParam;
    };
    std::vector<Posted> posted;
    std::vector<std::wstring> told;
};

}  // namespace

TEST(SingleInstance, AnswersOfWindowsDecideAndNoSecondStartEndsUnseen) {
    const HANDLE none = nullptr;
    // A row gives the answers the fake will return, then the calls and the result the claim is
    // expected to produce from them.
    struct Case {
        const char* what;
        HANDLE event;
        DWORD eventError;
        bool mainWindow, finishingWindow;
        DWORD postError;
        bool first;
        std::vector<HWND> shown;
        bool posted;
        const wchar_t* told;  // null: nothing
    } cases[] = {
        {"the first start",
         reinterpret_cast<HANDLE>(0x2001),
         ERROR_SUCCESS,
         false,
         false,
         ERROR_SUCCESS,
         true,
         {},
         false,
         nullptr},
        {"a second start",
         reinterpret_cast<HANDLE>(0x2001),
         ERROR_ALREADY_EXISTS,
         true,
         false,
         ERROR_SUCCESS,
         false,
         {kMainWindow},
         true,
         nullptr},
        {"a second start before the first has a window",
         reinterpret_cast<HANDLE>(0x2001),
         ERROR_ALREADY_EXISTS,
         false,
         false,
         ERROR_SUCCESS,
         false,
         {},
         false,
         nullptr},
        {"the first instance runs elevated and can be reached",
         none,
         ERROR_ACCESS_DENIED,
         true,
         false,
         ERROR_SUCCESS,
         false,
         {kMainWindow},
         true,
         nullptr},
        {"the first instance runs elevated and UIPI blocks the message",
         none,
         ERROR_ACCESS_DENIED,
         true,
         false,
         ERROR_ACCESS_DENIED,
         false,
         {kMainWindow},
         false,
         kTellFirstIsElevated},
        {"the first instance only finishes its files after a quit",
         reinterpret_cast<HANDLE>(0x2001),
         ERROR_ALREADY_EXISTS,
         false,
         true,
         ERROR_SUCCESS,
         false,
         {kFinishingWindow},
         false,
         kTellFirstIsFinishing},
        {"an elevated first instance finishing its files",
         none,
         ERROR_ACCESS_DENIED,
         false,
         true,
         ERROR_SUCCESS,
         false,
         {kFinishingWindow},
         false,
         kTellFirstIsFinishing},
        {"the event cannot be made for another reason",
         none,
         ERROR_INVALID_HANDLE,
         true,
         false,
         ERROR_SUCCESS,
         true,
         {},
         false,
         nullptr},
    };
    // Each case gets a new fake, so no recording carries over from an earlier case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeInstanceSystem system;
        system.eventHandle = c.event;
        system.eventError = c.eventError;
        system.mainWindow = c.mainWindow;
        system.finishingWindow = c.finishingWindow;
        system.postError = c.postError;
        // A first start returns true. In the last row the event fails with an error other than
        // access denied, and it still counts as first, with nothing shown or posted.
        EXPECT_EQ(ClaimSingleInstance(system), c.first);
        EXPECT_EQ(system.eventName, kSingleInstanceEvent);
        EXPECT_EQ(system.shown, c.shown);
        // ASSERT rather than EXPECT, so posted[0] is never read when the count is wrong.
        ASSERT_EQ(system.posted.size(), c.posted ? 1u : 0u);
        if (c.posted) {
            EXPECT_EQ(system.posted[0].window, kMainWindow);
            EXPECT_EQ(system.posted[0].message, UINT(WM_SHOW_SEL_AREA));
            // Only the main window is ever posted to, with the message WM_SHOW_SEL_AREA and a
            // wParam of 1.
            EXPECT_EQ(system.posted[0].wParam, 1u);
        }
        // A null told in the row means the text list must be empty. Otherwise it must hold exactly
        // that one text.
        EXPECT_EQ(system.told, c.told ? std::vector<std::wstring>{c.told} : std::vector<std::wstring>{});
        // A first start keeps its event, and a null handle leaves nothing to close. For example,
        // "a second start" (not first, handle 0x2001) expects one close, while both elevated rows
        // (null handle) and the last row (first) expect none.
        const bool eventKept = c.first || !c.event;
        EXPECT_EQ(system.closed.size(), eventKept ? 0u : 1u) << "a second start lets the event go";
    }
}
