/*
 * Decides once per process where the program keeps its files. GetDataFolders runs
 * ChooseDataFolders at its first call; that starts from the program folder (the module path cut
 * after its last backslash) and moves to the roaming and local per-user folders only when both are
 * known and KeepsFilesPerUser agrees. To decide, it probes the program folder with a temporary
 * file and looks for the settings file on each side. GetAppFilePath appends a name to the chosen
 * files folder.
 */
#include "common/program_path.h"

#include <windows.h>
#include <shlobj.h>

#include "common/text_convert.h"

namespace {

constexpr wchar_t kSettingsFile[] = L"setting_record.ini";
constexpr wchar_t kUserFolderName[] = L"Vistrel\\";

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// A file of our own created and deleted there: the folder's rights, a read-only
// medium or mount and a protected folder all answer the same way.
bool CanWriteIn(const std::wstring& folder) {
    // The process id in the name keeps two instances that start together from colliding, since
    // CREATE_NEW fails when the file is already there.
    const std::wstring probe = folder + L"vistrel-write-" + std::to_wstring(GetCurrentProcessId()) + L".tmp";
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                              FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    // The probe was opened with FILE_FLAG_DELETE_ON_CLOSE, so closing this handle removes it.
    CloseHandle(file);
    return true;
}

// The known folder + "Vistrel\"; empty when the system does not say where it is.
std::wstring UserFolder(REFKNOWNFOLDERID id) {
    PWSTR path = nullptr;
    std::wstring folder;
    if (SUCCEEDED(SHGetKnownFolderPath(id, KF_FLAG_CREATE, nullptr, &path)) && path)
        folder = std::wstring(path) + L"\\" + kUserFolderName;
    CoTaskMemFree(path);
    return folder;
}

DataFolders ChooseDataFolders() {
    DataFolders chosen;
    const std::wstring program = GetProgramFolderW();
    chosen.files = chosen.logs = program;
    const std::wstring roaming = UserFolder(FOLDERID_RoamingAppData);
    const std::wstring local = UserFolder(FOLDERID_LocalAppData);
    // When either folder is unknown, the program folder is kept, even if it cannot be written.
    if (roaming.empty() || local.empty()) return chosen;
    const bool userHasSettings = FileExists(roaming + kSettingsFile);
    // Example: a writable program folder with its own settings file gives false and stays; an
    // unwritable one goes per user whatever files exist.
    if (!KeepsFilesPerUser(CanWriteIn(program), FileExists(program + kSettingsFile), userHasSettings)) return chosen;
    // Only the roaming folder's creation sets madeNow; the local folder's result is not checked.
    chosen.madeNow = CreateDirectoryW(roaming.c_str(), nullptr) != FALSE;  // false: it was there
    CreateDirectoryW(local.c_str(), nullptr);
    chosen.files = roaming;
    chosen.logs = local;
    chosen.perUser = true;
    return chosen;
}

}  // namespace

std::wstring GetProgramFolderW() {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        DWORD n = GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
        if (n == 0) return L"";
        // A full buffer (n equal to its size) means the path was cut, so the buffer doubles, 260
        // to 520 characters, and the call repeats.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
}

std::string GetProgramFolderUtf8() { return WideToUtf8(GetProgramFolderW()); }

bool KeepsFilesPerUser(bool programFolderWritable, bool programFolderHasSettings, bool userFolderHasSettings) {
    if (!programFolderWritable) return true;
    return !programFolderHasSettings && userFolderHasSettings;
}

const DataFolders& GetDataFolders() {
    static const DataFolders folders = ChooseDataFolders();
    return folders;
}

std::wstring GetAppFilePath(const std::wstring& fileName) { return GetDataFolders().files + fileName; }
