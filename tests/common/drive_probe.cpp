// Prints the root that the default output folder would go to (network_drive.sh).
#include <cstdio>

#include "common/drives.h"
#include "common/text_convert.h"

int main() {
    printf("%s\n", WideToUtf8(FindLargestFreeDrive()).c_str());
    return 0;
}
