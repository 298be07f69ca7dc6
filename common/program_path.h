// The folder of the running program, and the folders where it keeps its files:
// beside the program when that folder can be written (a copy on the desktop, a
// folder of the user's), else per user, so that a program installed where the
// user may not write (C:\Program Files) keeps its settings, lists, tasks, logs
// and crash dumps.
#pragma once

#include <string>

// Module file name cut after its last backslash (the backslash is kept).
std::wstring GetProgramFolderW();
// The same folder as UTF-8 (FFmpeg's and the log's narrow paths).
std::string GetProgramFolderUtf8();

// Where this process keeps its files; each folder ends in a backslash.
struct DataFolders {
    std::wstring files;    // the ini files, the lists, "PlanTasks.xml"
    std::wstring logs;     // the folder "logger" and the crash dumps
    bool perUser = false;  // %APPDATA%\Vistrel\ and %LOCALAPPDATA%\Vistrel\, not the program folder
    bool madeNow = false;  // per user, and this start made the folder: the first to keep files there
};

// The choice: per user when the program folder cannot be written, and also when
// it can but holds no "setting_record.ini" while the per-user folder does (the
// program restarted as administrator, which may write to Program Files, keeps
// reading the files it kept per user).
bool KeepsFilesPerUser(bool programFolderWritable, bool programFolderHasSettings, bool userFolderHasSettings);

// Chosen at the first call (a file created and deleted in the program folder
// tells whether it can be written) and kept for the process; the per-user
// folders are created when chosen.
const DataFolders& GetDataFolders();
// Where the files are kept + file name.
std::wstring GetAppFilePath(const std::wstring& fileName);
