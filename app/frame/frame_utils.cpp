// Small operations of the main window used by its messages, commands and recording.
#include "app/desktop_shell.h"
#include "app/vistrel_frame.h"
#include "app/work_area.h"
#include "areaprobe/areaprobe.h"
#include "common/drives.h"
#include "common/logger.h"
#include "common/main_ini.h"
#include "common/program_path.h"
#include "common/record_globals.h"
#include "common/text_convert.h"

using namespace DuiLib;

// Shutdown order: the selected region and whether the whole-screen option is chosen are saved
// first, then area probing stops, then the desktop state is put back.
void CVistrelFrame::ExitFrame() {
    WriteSelArea(g_rcSnapwick, IsOptionSelected(m_pBtnAllScreen));
    AreaprobeStop();
    RestoreDesktopState();  // the system cursors, and a taskbar this program hid
    LogConsole("CVistrelFrame::ExitFrame", "ResetSysCursors()");
}

void CVistrelFrame::ShowTaskbar(bool show) { SetTaskbarShown(show); }

// The primary work area, inset against the desktop window's full rectangle by InsetWorkArea.
RECT CVistrelFrame::GetWorkAreaInset() const {
    RECT desktop = {};
    GetWindowRect(GetDesktopWindow(), &desktop);
    return InsetWorkArea(PrimaryWorkArea(), desktop);
}

// With trailingBackslash false, only the last character is dropped, so the program folder text is
// taken to end with its separator. An empty folder is returned as it is.
std::string CVistrelFrame::GetModuleFolder(bool trailingBackslash) const {
    std::string folder = GetProgramFolderUtf8();
    if (!trailingBackslash && !folder.empty()) folder.pop_back();
    return folder;
}

std::wstring CVistrelFrame::MultiByteToWide(const std::string& text) { return ChsToWide(text); }

std::string CVistrelFrame::WideToMultiByte(const std::wstring& text) { return WideToChs(text); }

bool IsInAudioVec(const std::string& name, const std::vector<std::string>& names) {
    for (const std::string& n : names)
        if (n == name) return true;
    return false;
}

// A choice exists only when at least two cameras or at least two microphones are listed. System
// sound devices are not counted.
bool CVistrelFrame::HasDeviceChoice() const { return m_vecCamera.size() > 1 || vec_mic_devices_.size() > 1; }

std::wstring CVistrelFrame::FindLargestFreeDrive() { return ::FindLargestFreeDrive(); }

std::wstring CVistrelFrame::GetAppFilePath(const std::wstring& fileName) { return ::GetAppFilePath(fileName); }

// With move false, SWP_NOMOVE makes x and y ignored, so only the size changes. The z-order and
// activation are never touched.
void CVistrelFrame::MoveMainWindow(int x, int y, int width, int height, bool move) {
    UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (move ? 0 : SWP_NOMOVE);
    SetWindowPos(m_hWnd, nullptr, x, y, width, height, flags);
}

// The design sizes are scaled by the paint manager's DPI scale. listsOpen picks the taller height.
SIZE CVistrelFrame::MainWindowSize(bool listsOpen) const {
    return m_PaintManager.GetDpiScale().Scale(
        SIZE{kMainWindowWidth, listsOpen ? kMainWindowOpenHeight : kMainWindowHeight});
}

// Any position with both left and top below zero counts as parked, including one reached by other
// means than Park.
bool CVistrelFrame::IsParked() const {
    RECT rc = {};
    GetWindowRect(m_hWnd, &rc);
    return rc.left < 0 && rc.top < 0;
}

// The rectangle is saved before the move so that Unpark can return to it. The size is kept.
void CVistrelFrame::Park() {
    GetWindowRect(m_hWnd, &m_rcSavedWindow);
    SetWindowPos(m_hWnd, nullptr, kParkedPosition, kParkedPosition, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CVistrelFrame::Unpark() {
    // While a recording is not stopped, the window comes back top-most; otherwise it only goes to
    // the top of the normal order. Only the saved position is used, and without SWP_NOACTIVATE the
    // window may be activated.
    HWND insertAfter = g_recordeState != _StopState ? HWND_TOPMOST : HWND_TOP;
    SetWindowPos(m_hWnd, insertAfter, m_rcSavedWindow.left, m_rcSavedWindow.top, 0, 0, SWP_NOSIZE);
}
