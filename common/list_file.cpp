/*
 * Reads, writes and edits name lists in the chs code page, each operation under one mutex shared
 * by the whole process. A read splits the bytes at LF, drops a trailing CR and decodes each line,
 * and reports the lines that fail to decode in one log line. A rewrite goes to a ".new" file that
 * then replaces the list, and an append opens the file in append mode. EditListFile reads the
 * list, lets the caller change the names and writes them back only when they changed, all in one
 * hold of the lock. RemoveFromListFile and RenameInListFile are edits built on it.
 */
#include "common/list_file.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "common/logger.h"
#include "common/text_convert.h"

namespace {

// One lock for every list file of the process: an append never falls between a
// change's reading and its writing.
std::mutex& ListLock() {
    // A function-local static is built on its first call, and that construction is thread-safe in
    // C++11.
    static std::mutex lock;
    return lock;
}

bool ReadAll(const std::wstring& path, std::string* bytes) {
    FILE* file = _wfopen(path.c_str(), L"rb");
    if (!file) return false;
    char buffer[16384];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, file)) > 0) bytes->append(buffer, n);
    bool ok = !ferror(file);
    fclose(file);
    return ok;
}

std::string EncodeLine(const std::wstring& name) { return WideToChs(name) + "\r\n"; }

bool WriteAll(const std::wstring& path, const wchar_t* mode, const std::string& bytes) {
    FILE* file = _wfopen(path.c_str(), mode);
    if (!file) return false;
    bool ok = fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose flushes buffered bytes, so a failed close counts as a failed write.
    return fclose(file) == 0 && ok;
}

// At most this much of a line reaches the log: the file may hold anything.
constexpr size_t kLoggedLineBytes = 99;

// One line for all the lines that were skipped, quoting the first of them cut short.
void LogSkippedLines(size_t count, const std::string& first) {
    if (count == 0) return;
    std::string quoted = first.substr(0, kLoggedLineBytes);
    for (char& c : quoted)
        if (static_cast<unsigned char>(c) < 0x20) c = '?';
    LogFile("ReadListFile", "[lines]%zu not in code page 936, skipped; the first begins [line]%s", count,
            quoted.c_str());
}

std::vector<std::wstring> ReadNames(const std::wstring& path) {
    std::vector<std::wstring> names;
    std::string bytes;
    if (!ReadAll(path, &bytes)) return names;
    size_t skipped = 0;
    std::string firstSkipped;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // end + 1 steps past the LF. For a last line without LF, end is the size and the loop
        // ends.
        start = end + 1;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty()) continue;
        std::wstring name = ChsToWide(line);
        // Empty lines were already skipped, so an empty result here is taken as a line the code
        // page could not decode.
        if (name.empty()) {
            // Only the first skipped line is kept for the quote; skipped counts them all.
            if (skipped++ == 0) firstSkipped = line.substr(0, kLoggedLineBytes);
            continue;
        }
        names.push_back(name);
    }
    LogSkippedLines(skipped, firstSkipped);
    return names;
}

bool WriteNames(const std::wstring& path, const std::vector<std::wstring>& names) {
    std::string bytes;
    for (const std::wstring& name : names) bytes += EncodeLine(name);
    const std::wstring fresh = path + L".new";
    // MOVEFILE_REPLACE_EXISTING puts the new file in place of the old in one call. On failure the
    // ".new" file is deleted and the list keeps its old content.
    if (!WriteAll(fresh, L"wb", bytes) || !MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        LogBoth("RewriteListFile", "[path]%s [error]%lu error", WideToUtf8(path).c_str(), GetLastError());
        DeleteFileW(fresh.c_str());
        return false;
    }
    return true;
}

}  // namespace

std::vector<std::wstring> ReadListFile(const std::wstring& path) {
    std::lock_guard<std::mutex> lock(ListLock());
    return ReadNames(path);
}

bool RewriteListFile(const std::wstring& path, const std::vector<std::wstring>& names) {
    std::lock_guard<std::mutex> lock(ListLock());
    return WriteNames(path, names);
}

bool AppendListFile(const std::wstring& path, const std::wstring& name) {
    std::lock_guard<std::mutex> lock(ListLock());
    // "ab" creates the file when it is missing, so the first append starts a new list.
    if (WriteAll(path, L"ab", EncodeLine(name))) return true;
    LogBoth("AppendListFile", "[path]%s error", WideToUtf8(path).c_str());
    return false;
}

bool EditListFile(const std::wstring& path, const std::function<void(std::vector<std::wstring>&)>& edit) {
    std::lock_guard<std::mutex> lock(ListLock());
    std::vector<std::wstring> names = ReadNames(path);
    // The copy lets an edit that changes nothing skip the write.
    const std::vector<std::wstring> before = names;
    edit(names);
    if (names == before) return true;
    if (!names.empty()) return WriteNames(path, names);
    // A list left empty is deleted rather than written, and a file that is already gone counts as
    // done.
    if (DeleteFileW(path.c_str()) || GetLastError() == ERROR_FILE_NOT_FOUND) return true;
    LogBoth("EditListFile", "[path]%s [error]%lu could not be deleted error", WideToUtf8(path).c_str(), GetLastError());
    return false;
}

bool RemoveFromListFile(const std::wstring& path, const std::vector<std::wstring>& names) {
    return EditListFile(path, [&names](std::vector<std::wstring>& lines) {
        lines.erase(std::remove_if(lines.begin(), lines.end(),
                                   [&names](const std::wstring& line) {
                                       return std::find(names.begin(), names.end(), line) != names.end();
                                   }),
                    lines.end());
    });
}

bool RenameInListFile(const std::wstring& path, const std::wstring& from, const std::wstring& to) {
    return EditListFile(path, [&](std::vector<std::wstring>& lines) {
        // When from is absent, to is appended; otherwise every line equal to from changes,
        // duplicates included.
        if (std::find(lines.begin(), lines.end(), from) == lines.end())
            lines.push_back(to);
        else
            std::replace(lines.begin(), lines.end(), from, to);
    });
}
