/*
 * Implements the helpers the main window's tests share: a one-time setup of COM and the UI
 * library's skin, a recording shell that writes each cursor replacement as text that tests build
 * again with ReplaceCall, and readers and writers for the program's log and ini files.
 * RemoveIniFiles releases the settings object before deleting the files, so settings read from
 * them are not kept for the next test. Every log lookup reads the whole file from disk again, so
 * lines written since the last lookup are seen.
 */
#include "tests/app/frame/frame_test_support.h"

#include <objbase.h>

#include "app/startup.h"
#include "common/logger.h"
#include "common/main_ini.h"
#include "common/setting_data.h"
#include "common/text_convert.h"
#include "tests/support/test_support.h"
#include "ui/duilib.h"

namespace frame_test {

// The static flag makes every later call return at once, so COM and the skin are set up only by
// the first test that asks.
void EnsureProgramSkin() {
    static bool ready = false;
    if (ready) return;
    ready = true;
    CoInitialize(nullptr);
    DuiLib::CPaintManagerUI::SetInstance(GetModuleHandleW(nullptr));
    SetupSkin();
}

// The cursor id is a resource number carried in a pointer, so its integer value is printed;
// IDC_SIZEWE with 32512 gives "replace 32644 32512".
std::string ReplaceCall(LPCWSTR cursorId, DWORD systemCursorId) {
    return "replace " + std::to_string(reinterpret_cast<uintptr_t>(cursorId)) + " " + std::to_string(systemCursorId);
}

void RecordingShell::ReplaceSystemCursor(LPCWSTR cursorId, DWORD systemCursorId) {
    calls.push_back(ReplaceCall(cursorId, systemCursorId));
}

RECT WindowRect(HWND hwnd) {
    RECT rc = {};
    GetWindowRect(hwnd, &rc);
    return rc;
}

std::string RectText(const RECT& r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," +
           std::to_string(r.bottom);
}

std::vector<std::string> LogLines() {
    std::wstring path = Utf8ToWide(g_logger.Path());
    return testing_support::SplitLines(testing_support::ReadFileBytes(path));
}

// A negative from is treated as 0, so the search starts at the first line.
int LogLineIndex(const std::string& text, int from) {
    std::vector<std::string> lines = LogLines();
    for (size_t i = from < 0 ? 0 : from; i < lines.size(); ++i)
        if (lines[i].find(text) != std::string::npos) return static_cast<int>(i);
    return -1;
}

bool LogHas(const std::string& text) { return LogLineIndex(text) >= 0; }

void RemoveIniFiles() {
    CSettingData::ReleaseInstance();
    testing_support::DeleteFileIfExists(GetMainIniPath());
    testing_support::DeleteFileIfExists(GetSettingIniPath());
}

void WriteMainIni(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(section, key, value, GetMainIniPath().c_str());
}

std::wstring ReadMainIni(const wchar_t* section, const wchar_t* key) {
    wchar_t buffer[512] = {};
    // An absent key reads back as "<missing>", so a test can tell it from an empty value; longer
    // values are cut to 511 characters.
    GetPrivateProfileStringW(section, key, L"<missing>", buffer, 512, GetMainIniPath().c_str());
    return buffer;
}

void WriteSettingIni(const wchar_t* section, const wchar_t* key, const wchar_t* value) {
    WritePrivateProfileStringW(section, key, value, GetSettingIniPath().c_str());
}

// Reads the CWindowWnd pointer kept in the window's user data; the dynamic_cast gives null when
// that object is not a WindowImplBase.
DuiLib::WindowImplBase* WindowObject(HWND hwnd) {
    auto* wnd = reinterpret_cast<DuiLib::CWindowWnd*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
    return dynamic_cast<DuiLib::WindowImplBase*>(wnd);
}

}  // namespace frame_test
