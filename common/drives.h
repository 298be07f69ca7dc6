// Logical drives.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct DriveSpace {
    std::wstring root;   // "C:\"
    uint64_t freeBytes;  // available to the caller
    unsigned type;       // GetDriveTypeW: DRIVE_FIXED (3) for a local hard disk
};

// Root of the fixed local drive with the most bytes available to the caller;
// drives of other types (network shares, removable sticks, CD drives, RAM disks)
// and drives whose query fails are skipped, the first of equal drives wins, empty
// when no fixed drive answers. Drives that would ask for a disk are not asked.
std::wstring FindLargestFreeDrive();
// The choice itself, over drives in the system's order.
std::wstring ChooseLargestDrive(const std::vector<DriveSpace>& drives);
