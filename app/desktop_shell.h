// The desktop state the program changes for the user and must give back: the
// system cursors forced while the mouse is on an edge of the recorded region,
// and the taskbars hidden while recording. The calls go through DesktopShell, so
// tests can watch them (under Wine SetSystemCursor and SPI_SETCURSORS have no
// effect, and there is no real taskbar to hide). What is changed is also kept in
// the registry (HKCU\Software\Vistrel "DesktopChanges") until it is given back,
// so that a start after the program was killed gives it back.
#pragma once

#include <windows.h>

class DesktopShell {
public:
    virtual ~DesktopShell() = default;
    // Makes the standard cursor cursorId (IDC_*) the system cursor systemCursorId (OCR_*).
    virtual void ReplaceSystemCursor(LPCWSTR cursorId, DWORD systemCursorId) = 0;
    // Loads the user's own system cursors again.
    virtual void ResetSystemCursors() = 0;
    // Every taskbar: the main one ("Shell_TrayWnd") and those of the other
    // monitors ("Shell_SecondaryTrayWnd").
    virtual void ShowTaskbar(bool show) = 0;
    // Lets the process started next take the foreground (AllowSetForegroundWindow
    // with ASFW_ANY): a program started from a hotkey while another is in front
    // would otherwise only flash its taskbar button.
    virtual void AllowNextForeground() = 0;
};

// The shell in use: the real one unless a test set its own.
DesktopShell& GetDesktopShell();
// nullptr goes back to the real shell. The caller keeps ownership.
void SetDesktopShell(DesktopShell* shell);

// Forces cursorId over the normal arrow and the text cursor, and remembers it.
void ForceSystemCursor(LPCWSTR cursorId);
// The forced cursor id, or nullptr while the system cursors are the user's.
LPCWSTR ForcedSystemCursor();
// Resets the system cursors (whether or not one was forced) and forgets the forced one.
void RestoreSystemCursors();
// Shows or hides the taskbars and remembers whether this program hid them.
void SetTaskbarShown(bool show);
bool IsTaskbarHiddenByUs();
// What must not outlive the program: forced cursors, hidden taskbars. Safe to
// call from the crash filter on any thread.
void RestoreDesktopState();

// The changes kept in the registry: bits of DesktopChange.
enum DesktopChange : DWORD {
    kDesktopCursorsForced = 1,
    kDesktopTaskbarHidden = 2,
};
DWORD RecordedDesktopChanges();
// At start-up, once this is the only instance: gives back what a run that ended
// without giving it back (killed, ended from the task manager) left changed, and
// clears the record. Returns the changes that were given back.
DWORD GiveBackLeftDesktopChanges();
