/*
 * Keeps one process-wide log file in a global CLogger. Open, Close, IsOpen, Path and Write each
 * take the mutex, so lines from different threads never interleave. Each Log function formats the
 * message separately for the console and for the file, cut to kLineSize bytes. MakeLogFilePath
 * names a file after the current local time in the log folder, and OpenProgramLog opens the global
 * logger there.
 */
#include "common/logger.h"

#include <windows.h>
#include <share.h>

#include <cstdarg>

#include "common/program_path.h"
#include "common/text_convert.h"

CLogger g_logger;

namespace {
constexpr size_t kLineSize = 1024;  // one formatted line, longer text is cut
constexpr size_t kMaxPath = 511;
}  // namespace

CLogger::~CLogger() { Close(); }

bool CLogger::Open(const char* path) {
    std::lock_guard<std::mutex> guard(lock_);
    if (file_) return false;
    std::string copy(path ? path : "");
    // An over-long path is cut to kMaxPath bytes before opening, and the cut text is what Path()
    // returns.
    if (copy.size() > kMaxPath) copy.resize(kMaxPath);
    // Wide: the folder may hold names outside the system's ANSI code page.
    file_ = _wfsopen(Utf8ToWide(copy).c_str(), L"a", _SH_DENYNO);
    if (!file_) {
        path_.clear();
        return false;
    }
    path_ = copy;
    return true;
}

void CLogger::Close() {
    std::lock_guard<std::mutex> guard(lock_);
    if (file_) fclose(file_);
    file_ = nullptr;
    path_.clear();
}

bool CLogger::IsOpen() const {
    std::lock_guard<std::mutex> guard(lock_);
    return file_ != nullptr;
}

std::string CLogger::Path() const {
    std::lock_guard<std::mutex> guard(lock_);
    return path_;
}

int CLogger::Write(const char* text) {
    char prefix[kLineSize];
    // The time stamp is formatted before the lock is taken, so it marks when Write was called, not
    // when the lock was granted.
    FormatLogTime(prefix, sizeof prefix);
    std::lock_guard<std::mutex> guard(lock_);
    if (!file_) return 1;
    fputs(prefix, file_);
    fputs(text ? text : "", file_);
    fputs("\n", file_);
    fflush(file_);
    return 1;
}

void FormatLogTime(char* buf, size_t size) {
    SYSTEMTIME t;
    GetLocalTime(&t);
    snprintf(buf, size, "%4d-%02d-%02d %02d:%02d:%02d.%03d ", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond,
             t.wMilliseconds);
}

namespace {

void EmitConsole(const char* where, const char* fmt, va_list args) {
    char time[64];
    FormatLogTime(time, sizeof time);
    char message[kLineSize];
    // vsnprintf cuts a message longer than kLineSize - 1 bytes and always ends it with a null.
    vsnprintf(message, sizeof message, fmt, args);
    printf("%s[%s] %s\n", time, where, message);
    fflush(stdout);
}

void EmitFile(const char* where, const char* fmt, va_list args) {
    char message[kLineSize];
    vsnprintf(message, sizeof message, fmt, args);
    char line[kLineSize];
    // The prefix, the message and "\n" share one kLineSize buffer, so a message near the limit
    // loses its tail and its newline.
    snprintf(line, sizeof line, "[%s] %s\n", where, message);
    g_logger.Write(line);
}

}  // namespace

void LogBoth(const char* where, const char* fmt, ...) {
    va_list args, copy;
    va_start(args, fmt);
    // A va_list can be walked only once, so the file line gets its own copy.
    va_copy(copy, args);
    EmitConsole(where, fmt, args);
    EmitFile(where, fmt, copy);
    va_end(copy);
    va_end(args);
}

void LogConsole(const char* where, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    EmitConsole(where, fmt, args);
    va_end(args);
}

void LogFile(const char* where, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    EmitFile(where, fmt, args);
    va_end(args);
}

std::string MakeLogFilePath() {
    const std::wstring folder = GetDataFolders().logs + L"logger";
    CreateDirectoryW(folder.c_str(), nullptr);  // an existing folder is fine
    SYSTEMTIME t;
    GetLocalTime(&t);
    char name[64];
    snprintf(name, sizeof name, "\\log%4d%02d%02d%02d%02d%02d.txt", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
             t.wSecond);
    // The name begins with a backslash because the folder ends in "logger" with no separator.
    return WideToUtf8(folder) + name;
}

bool OpenProgramLog() {
    if (!g_logger.Open(MakeLogFilePath().c_str())) return false;
    // The first line is converted to the chs code page, like the other texts this program writes.
    g_logger.Write(WideToChs(L"初始化日志").c_str());
    return true;
}
