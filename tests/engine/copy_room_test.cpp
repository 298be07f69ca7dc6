// Recordings on a nearly full drive: R:, a 3 MB tmpfs that full_disk.sh makes for
// this program and removes after it. The copy that makes a closed part an ordinary
// MP4 needs as much room as the part: it is made only when the drive has room for it
// and for the recording that goes on.
#include <gtest/gtest.h>

#include <string>

#include "common/text_convert.h"
#include "common/time_size_text.h"
#include "engine/recording_finish.h"
#include "engine/writer_record_file.h"
#include "tests/app/recording/noise_window.h"
#include "tests/engine/recorder_fixture.h"

namespace {

const wchar_t* const kDriveFolder = L"R:\\out";

uint64_t FreeOnDrive() {
    ULARGE_INTEGER available = {};
    GetDiskFreeSpaceExW(L"R:\\", &available, nullptr, nullptr);
    return available.QuadPart;
}

uint64_t SizeOf(const std::wstring& path) {
    uint64_t size = 0;
    GetFileSize64(path, size);
    return size;
}

bool WriteZeros(const std::wstring& path, uint64_t bytes) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    const std::string block(64 * 1024, '\0');
    bool written = true;
    while (written && bytes > 0) {
        const DWORD n = static_cast<DWORD>(bytes < block.size() ? bytes : block.size());
        DWORD done = 0;
        written = WriteFile(file, block.data(), n, &done, nullptr) && done == n;
        bytes -= n;
    }
    CloseHandle(file);
    return written;
}

// Holds a copy at its write that finds the drive full, as a copy on a busy disk is
// held: meanwhile every other write to the drive finds no room.
class HoldCopyWhenFull : public RecordFileFaults {
public:
    HoldCopyWhenFull() { SetRecordFileFaults(this); }
    ~HoldCopyWhenFull() override { SetRecordFileFaults(nullptr); }
    DWORD OpenError(const std::wstring&) override { return ERROR_SUCCESS; }
    DWORD WriteError(const std::wstring& path, int64_t, int size) override {
        if (path.find(L".finishing") != std::wstring::npos && FreeOnDrive() < uint64_t(size)) Sleep(5000);
        return ERROR_SUCCESS;
    }
};

class CopyRoomTest : public RecorderTest {
protected:
    void SetUp() override {
        RecorderTest::SetUp();
        ASSERT_NE(GetFileAttributesW(L"R:\\"), INVALID_FILE_ATTRIBUTES) << "run through full_disk.sh";
        CreateDirectoryW(kDriveFolder, nullptr);
        for (const std::wstring& name : FilesIn(kDriveFolder)) DeleteFileW(Out(name).c_str());
        folder = kDriveFolder;
        UseSettings(L"MP4", true);
    }
    static std::wstring Out(const std::wstring& name) { return std::wstring(kDriveFolder) + L"\\" + name; }
    static std::vector<std::wstring> FilesIn(const std::wstring& folder) {
        std::vector<std::wstring> names;
        WIN32_FIND_DATAW found;
        HANDLE find = FindFirstFileW((folder + L"\\*").c_str(), &found);
        if (find == INVALID_HANDLE_VALUE) return names;
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) names.push_back(found.cFileName);
        } while (FindNextFileW(find, &found));
        FindClose(find);
        return names;
    }
};

}  // namespace

// A split on a drive that holds the part just closed but not a copy of it beside the
// next part: the recording goes on in the next part, the closed part stays written in
// fragments (it plays) and is listed, and the log says why.
TEST_F(CopyRoomTest, ASplitOnANearlyFullDriveRecordsOnAndKeepsThePartAsWritten) {
    LogCapture log(dir.File(L"room.log"));
    auto recorder = MakeRecorder();
    ASSERT_TRUE(Init(*recorder, {true, false, false}));
    const std::wstring first = recorder->Writer()->CurrentFile();
    {
        NoiseWindow noise({100, 100, 400, 400});  // the first part grows fast
        StartRecording(*recorder, 0);
        ASSERT_TRUE(WaitFor([&] { return SizeOf(first) >= 1500000; })) << "the first part grew";
    }
    NoiseWindow less({100, 100, 220, 220});  // the next one slowly
    // The drive keeps room for half the part: enough for the next part's first
    // second and a half, not for a copy of the part.
    ASSERT_TRUE(WriteZeros(Out(L"ballast.bin"), FreeOnDrive() - SizeOf(first) / 2));
    HoldCopyWhenFull hold;
    ASSERT_EQ(recorder->SplitFile(), SplitOutcome::kSplit);
    const std::wstring second = recorder->Writer()->CurrentFile();
    Record(*recorder, 1.5);
    EXPECT_EQ(recorder->EndFailure(), WriteFailure::kNone) << "the recording goes on";
    Stop(*recorder);
    EXPECT_EQ(recorder->EndFailure(), WriteFailure::kNone);

    EXPECT_TRUE(IsFragmentedMp4(first)) << "kept as written";
    EXPECT_TRUE(IsPlayableRecording(first));
    EXPECT_FALSE(testing_support::FileExists(first + L".finishing"));
    const ProbedFile next = ProbeFile(second);
    ASSERT_TRUE(next.opened);
    ASSERT_NE(next.Find(AVMEDIA_TYPE_VIDEO), nullptr);
    EXPECT_GT(next.Find(AVMEDIA_TYPE_VIDEO)->Seconds(), 1.0) << "the second part holds what came after the split";
    const std::vector<std::string> list = VideoList();
    ASSERT_EQ(list.size(), 2u) << "both parts listed";
    const std::string firstName = WideToUtf8(first.substr(first.rfind(L'\\') + 1));
    EXPECT_EQ(log.CountLines({"no room for the copy", firstName.c_str()}), 1) << "the log says why";
}

// A copy under way stops when the drive's free room shrinks below the margin (the
// recording beside it writes on): it never takes the room the recording needs.
TEST_F(CopyRoomTest, ACopyStopsBeforeItTakesTheMarginKeptFree) {
    const uint64_t keep = FreeOnDrive() - 3 * CRecordFile::kRoomCheckBytes / 2;
    CRecordFile file;
    ASSERT_TRUE(file.Open(Out(L"copy.bin")));
    file.KeepFree(keep);
    const std::string block(64 * 1024, 'x');
    int64_t written = 0;
    while (written < 4 * CRecordFile::kRoomCheckBytes) {
        avio_write(file.Context(), reinterpret_cast<const unsigned char*>(block.data()), int(block.size()));
        avio_flush(file.Context());
        if (file.Failure() != WriteFailure::kNone) break;
        written += int64_t(block.size());
        EXPECT_GE(FreeOnDrive(), keep);
    }
    EXPECT_EQ(file.Failure(), WriteFailure::kDiskFull);
    EXPECT_GE(FreeOnDrive(), keep) << "the margin stays free";
    file.Close();
}
