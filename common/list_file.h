// The list files "videolist.txt" and "capture_pic_list.txt": one file name a line,
// no folder, in the "chs" code page, lines ending in CR LF.
//
// Several threads write them (the finishers of closed recordings and the recovery at
// a start append, the window removes and renames): every operation here runs under
// one lock of the process, and a change reads the file as it is and changes only the
// names it is given, so a line another thread appended meanwhile is never lost.
#pragma once

#include <functional>
#include <string>
#include <vector>

// Every non-empty line, read whole (a line is never cut at some length); lines
// the code page cannot decode are skipped. Empty when the file cannot be read.
std::vector<std::wstring> ReadListFile(const std::wstring& path);

// Replaces the file with these names, one a line. The new content is written
// beside it first, so a failed write leaves the old list as it was.
bool RewriteListFile(const std::wstring& path, const std::vector<std::wstring>& names);

// Adds one line at the end.
bool AppendListFile(const std::wstring& path, const std::wstring& name);

// The names the file holds now, changed by edit, written back in one step under the
// lock. A list left empty is deleted. false (the file as it was) when it could not be
// written; nothing is written when edit leaves the names as they were.
bool EditListFile(const std::wstring& path, const std::function<void(std::vector<std::wstring>&)>& edit);
// Every line holding one of names goes.
bool RemoveFromListFile(const std::wstring& path, const std::vector<std::wstring>& names);
// Every line holding from holds to; to is added when no line held from.
bool RenameInListFile(const std::wstring& path, const std::wstring& from, const std::wstring& to);
