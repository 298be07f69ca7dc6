// The list files and the row texts, without windows.
#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

#include "app/lists/list_paths.h"
#include "app/lists/media_duration.h"
#include "common/list_file.h"
#include "common/text_convert.h"
#include "tests/support/test_support.h"

using namespace testing_support;

TEST(ListFile, ReadsWholeLinesSkippingEmptyAndUndecodableOnes) {
    TempDir dir;
    const std::wstring longName = std::wstring(140, L'长') + L".mp4";
    // The bytes mix CRLF and bare LF endings, an empty line, a 140-character Chinese name (280
    // bytes in code page 936), a line of undecodable bytes, and a last line with no line end.
    std::string bytes =
        "a.mp4\r\n\r\n" + WideToChs(longName) + "\r\n" + WideToChs(L"录屏 一.mp4") + "\n\xFF\xFF.mp4\r\nlast.mp4";
    ASSERT_TRUE(WriteFileBytes(dir.File(L"videolist.txt"), bytes));
    std::vector<std::wstring> want = {L"a.mp4", longName, L"录屏 一.mp4", L"last.mp4"};
    EXPECT_EQ(ReadListFile(dir.File(L"videolist.txt")), want)
        << "a long line ends nothing; LF alone and no end are fine";
    // A list file that does not exist reads as no names.
    EXPECT_TRUE(ReadListFile(dir.File(L"missing.txt")).empty());
}

TEST(ListFile, RewriteAndAppendWriteCodePage936WithCrLf) {
    TempDir dir;
    const std::wstring list = dir.File(L"capture_pic_list.txt");
    ASSERT_TRUE(WriteFileBytes(list, "old.png\r\nolder.png\r\n"));
    // Rewriting replaces the old content whole, in code page 936 with CRLF after every line.
    ASSERT_TRUE(RewriteListFile(list, {L"a.png", L"截图.png"}));
    EXPECT_EQ(ReadFileBytes(list), "a.png\r\n" + WideToChs(L"截图.png") + "\r\n");
    ASSERT_TRUE(AppendListFile(list, L"新.png"));
    EXPECT_EQ(ReadFileBytes(list), "a.png\r\n" + WideToChs(L"截图.png") + "\r\n" + WideToChs(L"新.png") + "\r\n");
    // No file named like the list plus ".new" is left after the rewrite.
    EXPECT_FALSE(FileExists(list + L".new")) << "nothing is left beside it";
    // A path whose folder does not exist makes the rewrite return false.
    EXPECT_FALSE(RewriteListFile(dir.File(L"no\\such\\folder.txt"), {L"a.png"}));
}

TEST(RowTexts, Durations) {
    EXPECT_EQ(FormatDuration(0), L"00:00:00");
    EXPECT_EQ(FormatDuration(3 * 3600 + 25 * 60 + 7), L"03:25:07");
    // 100 × 3600 + 61 = 360061 seconds gives "100:01:01".
    EXPECT_EQ(FormatDuration(100 * 3600 + 61), L"100:01:01") << "hours are not wrapped";
}

TEST(ListPaths, JoinNameAndPlainNames) {
    EXPECT_EQ(JoinPath(L"D:\\录屏", L"a.mp4"), L"D:\\录屏\\a.mp4");
    EXPECT_EQ(JoinPath(L"D:\\录屏\\", L"a.mp4"), L"D:\\录屏\\a.mp4");
    // An absolute second argument is returned unchanged, and the folder is ignored.
    EXPECT_EQ(JoinPath(L"D:\\录屏", L"E:\\b.mp4"), L"E:\\b.mp4") << "an absolute line is used unchanged";
    EXPECT_EQ(FileNameOf(L"D:\\x\\y.png"), L"y.png");
    EXPECT_EQ(FileNameOf(L"D:/x/y.png"), L"y.png");
    EXPECT_EQ(FileNameOf(L"y.png"), L"y.png");
    EXPECT_TRUE(IsPlainFileName(L"假期 录像"));
    EXPECT_TRUE(FitsListFile(L"假期 录像.mp4"));
    // The snowman has no code page 936 encoding, so the name could not be written to a list file.
    EXPECT_FALSE(FitsListFile(L"snow \u2603.mp4")) << "not in code page 936";
    // Rejected: empty, a parent reference, path separators of either kind, a colon, a wildcard and
    // a control character.
    for (const wchar_t* bad : {L"", L"..", L"..\\up", L"sub/dir", L"a:b", L"what?", L"a\tb"})
        EXPECT_FALSE(IsPlainFileName(bad)) << WideToUtf8(bad);
}

// Every writer of a list goes through one lock: two threads appending (the finishers
// of two recordings) and a third taking names out and renaming (the window) lose no
// line of each other's.
TEST(ListFile, AppendsFromTwoThreadsAndChangesFromAThirdKeepEveryName) {
    TempDir dir;
    const std::wstring list = dir.File(L"videolist.txt");
    constexpr int kEach = 150;
    std::vector<std::wstring> old;
    for (int i = 0; i < kEach; ++i) old.push_back(L"old " + std::to_wstring(i) + L".mp4");
    ASSERT_TRUE(RewriteListFile(list, old));
    // Appends up to kEach names with the given prefix, as a recording's finisher would.
    auto append = [&list](const wchar_t* prefix) {
        for (int i = 0; i < kEach; ++i) AppendListFile(list, prefix + std::to_wstring(i) + L".mp4");
    };
    std::thread first(append, L"a "), second(append, L"b ");
    // Removes every even old name and renames the odd one after it, so after the run no old name
    // is left.
    std::thread third([&] {
        for (int i = 0; i < kEach; i += 2) {
            RemoveFromListFile(list, {old[size_t(i)]});
            RenameInListFile(list, old[size_t(i) + 1], L"renamed " + std::to_wstring(i) + L".mp4");
        }
    });
    first.join();
    second.join();
    third.join();
    std::vector<std::wstring> want;
    // Expected: 150 "a", 150 "b" and 75 renamed names, 375 lines in all.
    for (int i = 0; i < kEach; ++i) {
        want.push_back(L"a " + std::to_wstring(i) + L".mp4");
        want.push_back(L"b " + std::to_wstring(i) + L".mp4");
        if (i % 2 == 0) want.push_back(L"renamed " + std::to_wstring(i) + L".mp4");
    }
    std::vector<std::wstring> got = ReadListFile(list);
    // Both are sorted because the threads interleave in no fixed order; only the set of lines is
    // checked.
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, want);
}

TEST(ListFile, ChangesTouchOnlyTheirNamesAndAnEmptiedListGoes) {
    TempDir dir;
    const std::wstring list = dir.File(L"videolist.txt");
    ASSERT_TRUE(RewriteListFile(list, {L"a.mp4", L"b.mp4", L"a.mp4"}));
    // Renaming a name the list does not hold appends the new name.
    ASSERT_TRUE(RenameInListFile(list, L"gone.mp4", L"new.mp4"));
    EXPECT_EQ(ReadListFile(list), (std::vector<std::wstring>{L"a.mp4", L"b.mp4", L"a.mp4", L"new.mp4"}))
        << "a renamed file the list did not hold is added";
    // Removal drops every line with the name, both copies of a.mp4 here.
    ASSERT_TRUE(RemoveFromListFile(list, {L"a.mp4"}));
    EXPECT_EQ(ReadListFile(list), (std::vector<std::wstring>{L"b.mp4", L"new.mp4"})) << "every line of the name";
    ASSERT_TRUE(RemoveFromListFile(list, {L"b.mp4", L"new.mp4"}));
    // Removing the last names deletes the list file itself.
    EXPECT_FALSE(FileExists(list));
}
