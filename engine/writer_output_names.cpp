/*
 * Builds the paths a recording writes to: a path's stem and extension, a numbered part's name, a
 * free name with a " - n" counter in place of any the stem had, every missing folder of a path
 * made from the top down, and the file's name added to videolist.txt.
 */
#include "engine/writer_output_names.h"

#include <windows.h>

#include <cstdio>
#include <cwctype>
#include <vector>

#include "common/list_file.h"
#include "common/logger.h"
#include "common/text_convert.h"

namespace {

size_t LastSeparator(const std::wstring& path) { return path.find_last_of(L"\\/"); }

bool IsFolder(const std::wstring& path) {
    DWORD attr = GetFileAttributesW(path.c_str());
    return attr != INVALID_FILE_ATTRIBUTES && (attr & FILE_ATTRIBUTE_DIRECTORY);
}

// "name - 12" -> "name"; anything else unchanged.
std::wstring WithoutCounter(const std::wstring& stem) {
    size_t dash = stem.rfind(L" - ");
    if (dash == std::wstring::npos || dash + 3 == stem.size()) return stem;
    for (size_t i = dash + 3; i < stem.size(); ++i)
        if (!iswdigit(stem[i])) return stem;
    return stem.substr(0, dash);
}

}  // namespace

void SplitExtension(const std::wstring& path, std::wstring* stem, std::wstring* ext) {
    size_t dot = path.rfind(L'.');
    size_t sep = LastSeparator(path);
    // A dot before the last separator belongs to a folder, so "C:\a.b\clip" has no extension and
    // stays whole.
    if (dot == std::wstring::npos || (sep != std::wstring::npos && dot < sep)) {
        *stem = path;
        ext->clear();
        return;
    }
    *stem = path.substr(0, dot);
    *ext = path.substr(dot);
}

std::wstring PartFileName(const std::wstring& base, int number) {
    std::wstring stem, ext;
    SplitExtension(base, &stem, &ext);
    return stem + std::to_wstring(number) + ext;
}

std::wstring UniqueFileName(const std::wstring& path) {
    if (!FileExists(path)) return path;
    std::wstring stem, ext;
    SplitExtension(path, &stem, &ext);
    // An existing "clip - 2.mp4" leads to trying "clip - 1.mp4" first, never "clip - 2 - 1.mp4".
    stem = WithoutCounter(stem);
    for (int n = 1;; ++n) {
        std::wstring candidate = stem + L" - " + std::to_wstring(n) + ext;
        if (!FileExists(candidate)) return candidate;
    }
}

bool CrD_MuLe(const std::wstring& folder) {
    if (folder.empty() || IsFolder(folder)) return true;
    std::vector<std::wstring> missing;
    std::wstring walk = folder;
    // Gathers the missing folders from the deepest up to the first that exists: with only "D:\a"
    // there, "D:\a\b\c" gives c then b, and they are made below in reverse order.
    while (!walk.empty() && !IsFolder(walk)) {
        missing.push_back(walk);
        size_t sep = LastSeparator(walk);
        if (sep == std::wstring::npos) break;
        walk.resize(sep);
        if (walk.size() == 2 && walk[1] == L':') break;  // a drive root always exists
    }
    for (auto it = missing.rbegin(); it != missing.rend(); ++it)
        if (!CreateDirectoryW(it->c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    return true;
}

bool AppendVideoList(const std::wstring& path) {
    size_t sep = LastSeparator(path);
    // Only the file's name, without its folder, goes into the list.
    std::wstring name = sep == std::wstring::npos ? path : path.substr(sep + 1);
    const bool written = AppendListFile(L"videolist.txt", name);  // under the lists' one lock
    if (!written)
        LogBoth("AppendVideoList", "[file]%s could not be added to videolist.txt error", WideToUtf8(name).c_str());
    return written;
}
