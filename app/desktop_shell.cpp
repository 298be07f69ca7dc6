/*
 * Sends every desktop change through one DesktopShell, the system one unless SetDesktopShell
 * installed another. Each change is mirrored twice. Atomics hold the forced cursor and whether the
 * taskbars were hidden, so the crash filter can read them on any thread. A bit set in HKCU is
 * written before a change is made and cleared after it is undone. GiveBackLeftDesktopChanges reads
 * that bit set at start and undoes what a killed run left. OEMRESOURCE has to be defined before
 * the Windows headers for the OCR_ constants to exist.
 */
#define OEMRESOURCE  // OCR_NORMAL, OCR_IBEAM

#include "app/desktop_shell.h"

#include <atomic>
#include <initializer_list>

namespace {

constexpr wchar_t kRecordKey[] = L"Software\\Vistrel";
constexpr wchar_t kRecordValue[] = L"DesktopChanges";

class SystemDesktopShell : public DesktopShell {
public:
    void ReplaceSystemCursor(LPCWSTR cursorId, DWORD systemCursorId) override {
        // The shared cursor from LoadCursorW is copied, so the handle given to the system is a
        // separate one; a null copy skips the change.
        HCURSOR copy = CopyCursor(LoadCursorW(nullptr, cursorId));
        if (!copy) return;
        // On success the system owns the copy and destroys it itself.
        if (!SetSystemCursor(copy, systemCursorId)) DestroyCursor(copy);
    }
    void ResetSystemCursors() override { SystemParametersInfoW(SPI_SETCURSORS, 0, nullptr, SPIF_SENDCHANGE); }
    void ShowTaskbar(bool show) override {
        // Passing the previous match as the child-after argument walks every top-level window of
        // each class, so the taskbar of every monitor changes.
        for (const wchar_t* windowClass : {L"Shell_TrayWnd", L"Shell_SecondaryTrayWnd"}) {
            for (HWND taskbar = FindWindowExW(nullptr, nullptr, windowClass, nullptr); taskbar;
                 taskbar = FindWindowExW(nullptr, taskbar, windowClass, nullptr))
                ShowWindow(taskbar, show ? SW_SHOW : SW_HIDE);
        }
    }
    void AllowNextForeground() override { AllowSetForegroundWindow(ASFW_ANY); }
};

SystemDesktopShell g_systemShell;
// Null means the system shell. It is loaded on every GetDesktopShell call, so SetDesktopShell
// takes effect for the next call.
std::atomic<DesktopShell*> g_shell{nullptr};
// Read by the crash filter, which may run on any thread.
std::atomic<LPCWSTR> g_forcedCursor{nullptr};
std::atomic<bool> g_taskbarHidden{false};
// The in-process copy of the registry bits, compared so that Record writes only on a real change.
std::atomic<DWORD> g_recorded{0};

void WriteRecord(DWORD changes) {
    HKEY key = nullptr;
    if (RegCreateKeyExW(HKEY_CURRENT_USER, kRecordKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key, nullptr) !=
        ERROR_SUCCESS)
        return;
    RegSetValueExW(key, kRecordValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&changes), sizeof changes);
    RegCloseKey(key);
}

// Kept before the change is made and cleared after it is given back; the registry
// is written only when the set of changes differs.
void Record(DWORD change, bool on) {
    DWORD before = g_recorded.load();
    DWORD after = on ? (before | change) : (before & ~change);
    // On failure, compare_exchange_weak reloads before, and after is recomputed from it. Only the
    // thread whose exchange actually flips the bit writes. Example: recorded 2, Record(1, true)
    // writes 3; a second Record(1, true) finds before == after and writes nothing.
    while (before != after && !g_recorded.compare_exchange_weak(before, after))
        after = on ? (before | change) : (before & ~change);
    if (before != after) WriteRecord(after);
}

}  // namespace

DesktopShell& GetDesktopShell() {
    DesktopShell* shell = g_shell.load();
    return shell ? *shell : g_systemShell;
}

void SetDesktopShell(DesktopShell* shell) { g_shell = shell; }

// The bit is recorded before the cursors change, so a kill between the two still leaves it for the
// next start.
void ForceSystemCursor(LPCWSTR cursorId) {
    Record(kDesktopCursorsForced, true);
    g_forcedCursor = cursorId;
    GetDesktopShell().ReplaceSystemCursor(cursorId, OCR_NORMAL);
    GetDesktopShell().ReplaceSystemCursor(cursorId, OCR_IBEAM);
}

LPCWSTR ForcedSystemCursor() { return g_forcedCursor.load(); }

// Resets first and clears the record last, so the bit is dropped only once the cursors are back.
void RestoreSystemCursors() {
    GetDesktopShell().ResetSystemCursors();
    g_forcedCursor = nullptr;
    Record(kDesktopCursorsForced, false);
}

// Hiding records before the change and showing clears after it, in the same order as the cursors.
void SetTaskbarShown(bool show) {
    if (!show) Record(kDesktopTaskbarHidden, true);
    GetDesktopShell().ShowTaskbar(show);
    g_taskbarHidden = !show;
    if (show) Record(kDesktopTaskbarHidden, false);
}

bool IsTaskbarHiddenByUs() { return g_taskbarHidden.load(); }

void RestoreDesktopState() {
    RestoreSystemCursors();
    // The exchange lets only one caller show the taskbars when this runs twice or races; the
    // record bit is cleared either way.
    if (g_taskbarHidden.exchange(false)) GetDesktopShell().ShowTaskbar(true);
    Record(kDesktopTaskbarHidden, false);
}

DWORD RecordedDesktopChanges() {
    DWORD changes = 0;
    DWORD size = sizeof changes;
    // A missing key or value, or one that is not a DWORD, reads as no changes.
    if (RegGetValueW(HKEY_CURRENT_USER, kRecordKey, kRecordValue, RRF_RT_REG_DWORD, nullptr, &changes, &size) !=
        ERROR_SUCCESS)
        return 0;
    return changes;
}

// Reads the registry, not the atomics, since these bits describe an earlier process.
DWORD GiveBackLeftDesktopChanges() {
    const DWORD left = RecordedDesktopChanges();
    if (left & kDesktopCursorsForced) GetDesktopShell().ResetSystemCursors();
    if (left & kDesktopTaskbarHidden) GetDesktopShell().ShowTaskbar(true);
    if (left) WriteRecord(0);
    // Reset even when nothing was left, so this run's first Record starts from a clean set.
    g_recorded = 0;
    return left;
}
