/*
 * Finds the fixed local drive with the most space free to the caller. ListDrives walks the
 * system's drive strings and keeps the fixed drives whose free-space query succeeds.
 * ChooseLargestDrive picks the largest of them, and it can also take a list built by hand.
 */
#include "common/drives.h"

#include <windows.h>

namespace {

std::vector<DriveSpace> ListDrives() {
    std::vector<DriveSpace> drives;
    DWORD n = GetLogicalDriveStringsW(0, nullptr);
    if (n == 0) return drives;
    std::vector<wchar_t> list(n + 1, L'\0');
    if (GetLogicalDriveStringsW(n, list.data()) == 0) return drives;
    // An empty card reader or CD drive would otherwise show "insert a disk" boxes.
    DWORD oldMode = 0;
    const bool quiet = SetThreadErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX, &oldMode) != FALSE;
    // Each root ends in a null and the list ends in an empty string, which stops the walk.
    for (const wchar_t* root = list.data(); *root; root += wcslen(root) + 1) {
        const UINT type = GetDriveTypeW(root);
        ULARGE_INTEGER avail;
        if (type == DRIVE_FIXED && GetDiskFreeSpaceExW(root, &avail, nullptr, nullptr))
            drives.push_back({root, avail.QuadPart, type});
    }
    // The old error mode is put back only when setting the new one succeeded, since oldMode is
    // filled only then.
    if (quiet) SetThreadErrorMode(oldMode, nullptr);
    return drives;
}

}  // namespace

std::wstring ChooseLargestDrive(const std::vector<DriveSpace>& drives) {
    const DriveSpace* best = nullptr;
    for (const DriveSpace& d : drives)
        if (d.type == DRIVE_FIXED && (!best || d.freeBytes > best->freeBytes)) best = &d;
    return best ? best->root : L"";
}

std::wstring FindLargestFreeDrive() { return ChooseLargestDrive(ListDrives()); }
