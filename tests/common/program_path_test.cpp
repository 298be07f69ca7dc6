// Where the program keeps its files: beside itself when it may write there,
// else per user; and once per user, per user also for the program restarted as
// administrator (which may write beside itself but finds its files per user).
#include "common/program_path.h"

#include <gtest/gtest.h>

namespace {

TEST(DataFolders, PerUserOnlyWhereTheProgramFolderCannotBeWrittenOrHoldsNoSettingsOfItsOwn) {
    const struct {
        const char* what;
        bool writable, programHasSettings, userHasSettings, perUser;
    } cases[] = {
        {"a folder of the user's", true, false, false, false},
        {"a folder of the user's, in use", true, true, false, false},
        {"a portable copy beside files kept per user by another copy", true, true, true, false},
        {"C:\\Program Files without rights", false, false, false, true},
        {"C:\\Program Files without rights, files from before", false, false, true, true},
        {"C:\\Program Files, restarted as administrator", true, false, true, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeepsFilesPerUser(c.writable, c.programHasSettings, c.userHasSettings), c.perUser) << c.what;
}

// The test program's own folder can be written: its files stay beside it.
TEST(DataFolders, AWritableProgramFolderKeepsTheFilesBesideTheProgram) {
    const DataFolders& folders = GetDataFolders();
    EXPECT_FALSE(folders.perUser);
    EXPECT_EQ(folders.files, GetProgramFolderW());
    EXPECT_EQ(folders.logs, GetProgramFolderW());
    EXPECT_EQ(GetAppFilePath(L"setting_record.ini"), GetProgramFolderW() + L"setting_record.ini");
}

}  // namespace
