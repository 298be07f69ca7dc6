// One Vistrel per log-on. The first instance holds the named event "TsRecord"
// for its whole life; a later start only brings the first one forward, or, when it
// cannot, tells the user why instead of ending unseen.
#pragma once

#include <windows.h>

constexpr wchar_t kSingleInstanceEvent[] = L"TsRecord";
constexpr wchar_t kMainWindowClass[] = L"roverudedudovo";

// What the check asks of Windows, behind an interface so that a test can feed the
// answers Windows documents where Wine gives others (an elevated first instance).
class InstanceSystem {
public:
    virtual ~InstanceSystem() = default;
    // CreateEventW of the named event (auto-reset, not signalled): the handle, null
    // on failure, and the last error right after the call.
    virtual HANDLE CreateNamedEvent(const wchar_t* name, DWORD* lastError) = 0;
    virtual void CloseEvent(HANDLE event) = 0;
    // FindWindowW by class, no title.
    virtual HWND FindWindowOfClass(const wchar_t* windowClass) = 0;
    // ShowWindow (SW_SHOWNORMAL) and SetForegroundWindow.
    virtual void ShowWindowInFront(HWND window) = 0;
    // PostMessageW; false, with the last error, when it was not posted.
    virtual bool Post(HWND window, UINT message, WPARAM wParam, LPARAM lParam, DWORD* lastError) = 0;
    // A message box with the program's title.
    virtual void Tell(const wchar_t* text) = 0;
};

// Told when the first instance runs with administrator rights and this start cannot
// reach its window; and when it is only finishing the recordings of the last session.
extern const wchar_t kTellFirstIsElevated[];
extern const wchar_t kTellFirstIsFinishing[];

// true when this process is the first instance (it keeps the event open until it
// ends). Otherwise the first instance's main window, when it exists yet, is shown,
// told to show its region frame (WM_SHOW_SEL_AREA, 1) and brought to the
// foreground, and false is returned: this process must end with 1. The event
// refused with ERROR_ACCESS_DENIED (it belongs to an elevated instance) counts as
// another instance; a first instance that Windows does not let this one reach
// (UIPI), or that is only finishing its recordings after a quit, is told about.
bool ClaimSingleInstance(InstanceSystem& system);
bool ClaimSingleInstance();  // with Windows itself
