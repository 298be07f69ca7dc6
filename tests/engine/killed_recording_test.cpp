// A recording killed at a random moment keeps everything it recorded up to the
// flush period (half a second) before the kill: on the disk as a machine that goes
// down leaves it (what the last flush put there) and in the file the killed
// process leaves; the next start makes it an ordinary MP4. The probe (kill_probe)
// records through the real devices and notes when it had handed how many pictures
// to the writer and what each flush of the file put on the disk.
#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "common/program_path.h"
#include "engine/recording_finish.h"
#include "tests/engine/media_probe.h"
#include "tests/support/test_support.h"

namespace {

constexpr ULONGLONG kBoundMs = 30000;    // a bound, not a measure: Wine may be slow
constexpr ULONGLONG kNotePeriodMs = 20;  // the probe's notes of what it handed on
// A recording is put on the disk twice a second.
constexpr ULONGLONG kFlushPeriodMs = 500;
// What a flush does before it reaches the disk: the packets the muxer holds put
// out, under the writer's lock, which a packet being written holds a while on a
// loaded machine.
constexpr ULONGLONG kFlushWorkMs = 200;

// A line "<GetTickCount64> <count> [<GetTickCount64 it began>]" of the probe's
// notes: what it had handed on by then, or what a flush that ended then put on
// the disk (and when it began).
struct Note {
    ULONGLONG tick;
    int64_t count;
    ULONGLONG began;
};

std::vector<Note> ReadNotes(const std::wstring& path) {
    std::vector<Note> notes;
    for (const std::string& line : testing_support::SplitLines(testing_support::ReadFileBytes(path))) {
        unsigned long long tick = 0, began = 0;
        long long count = 0;
        if (sscanf(line.c_str(), "%llu %lld %llu", &tick, &count, &began) >= 2)
            notes.push_back({tick, count, began ? began : tick});
    }
    return notes;
}

// The last count noted by `at`; 0 before the first note.
int64_t CountAt(const std::vector<Note>& notes, ULONGLONG at) {
    int64_t count = 0;
    for (const Note& n : notes)
        if (n.tick <= at) count = n.count;
    return count;
}

// When the probe had handed on more pictures than `pictures` (so one of them was
// handed on by then); 0 when it never had.
ULONGLONG HandedBeyond(const std::vector<Note>& handed, int64_t pictures) {
    for (const Note& n : handed)
        if (n.count > pictures) return n.tick;
    return 0;
}

// How long the disk took for the flushes that were under way between the last one
// that ended by `at` and `at` (its own, and the next one's so far): on a loaded
// machine a flush waits for the disk.
ULONGLONG DiskTimeBefore(const std::vector<Note>& synced, ULONGLONG at) {
    ULONGLONG took = 0;
    for (size_t i = 0; i < synced.size(); ++i) {
        const bool last = synced[i].tick <= at && (i + 1 == synced.size() || synced[i + 1].tick > at);
        if (!last) continue;
        took = synced[i].tick - synced[i].began;
        if (i + 1 < synced.size() && synced[i + 1].began < at) took += at - synced[i + 1].began;
    }
    return took;
}

// How long the probe was held up beyond its pace in the second before `at`: a
// loaded machine holds its flushes up as long.
ULONGLONG HeldUpBefore(const std::vector<Note>& handed, ULONGLONG at) {
    ULONGLONG longest = 0;
    for (size_t i = 1; i < handed.size() && handed[i].tick <= at; ++i)
        if (handed[i].tick + 1000 >= at) longest = std::max(longest, handed[i].tick - handed[i - 1].tick);
    return longest > kNotePeriodMs ? longest - kNotePeriodMs : 0;
}

size_t PicturesIn(const std::wstring& path) {
    const ProbedFile file = ProbeFile(path);
    const ProbedStream* video = file.Find(AVMEDIA_TYPE_VIDEO);
    return video ? video->pts.size() : 0;
}

std::vector<std::wstring> Recordings(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*.mp4").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

bool WaitFor(const std::function<bool()>& done) {
    for (ULONGLONG start = GetTickCount64(); GetTickCount64() - start < kBoundMs; Sleep(50))
        if (done()) return true;
    return false;
}

}  // namespace

TEST(KilledRecording, KeepsAllButItsLastHalfSecondAndIsFinishedAsAnOrdinaryMp4) {
    testing_support::TempDir folder;
    std::wstring command = L"\"" + GetProgramFolderW() + L"kill_probe.exe\" \"" +
                           folder.path().substr(0, folder.path().size() - 1) + L"\" MP4";
    STARTUPINFOW startup = {sizeof(startup)};
    PROCESS_INFORMATION probe = {};
    ASSERT_TRUE(CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, GetProgramFolderW().c_str(),
                               &startup, &probe));
    std::wstring path;
    const bool recording = WaitFor([&] {
        const std::vector<std::wstring> files = Recordings(folder.path());
        if (files.size() != 1) return false;
        path = folder.File(files[0]);
        return CountAt(ReadNotes(folder.File(L"handed.txt")), GetTickCount64()) > 0;
    });
    // The moment of the kill: 2 to 5 s into the recording.
    const unsigned seed = GetTickCount();
    SCOPED_TRACE("the kill's moment from seed " + std::to_string(seed));
    const ULONGLONG began = GetTickCount64();
    if (recording) Sleep(2000 + std::mt19937(seed)() % 3000);
    const ULONGLONG killed = GetTickCount64();
    TerminateProcess(probe.hProcess, 9);  // no chance to finish anything
    WaitForSingleObject(probe.hProcess, kBoundMs);
    CloseHandle(probe.hProcess);
    CloseHandle(probe.hThread);
    ASSERT_TRUE(recording) << "the probe recorded";

    // What a machine that went down at any moment of the recording would have kept
    // (the file up to the size its last flush put on the disk), and what the killed
    // process left: every picture handed to the writer more than the flush period
    // before (and a flush's work, the time the disk took for the flushes then, and
    // however long the load held the probe up). From 1.5 s on: at first an MP4's
    // header waits up to half a second for every stream's first packet.
    const std::vector<Note> handed = ReadNotes(folder.File(L"handed.txt"));
    const std::vector<Note> synced = ReadNotes(folder.File(L"synced.txt"));
    const std::string left = testing_support::ReadFileBytes(path);
    const std::wstring disk = folder.File(L"on the disk.mp4");
    std::vector<ULONGLONG> moments;
    for (ULONGLONG at = began + 1500; at < killed; at += 100) moments.push_back(at);
    moments.push_back(killed);
    for (const ULONGLONG at : moments) {
        const bool kill = at == killed;
        const size_t bytes = kill ? left.size() : static_cast<size_t>(CountAt(synced, at));
        ASSERT_TRUE(testing_support::WriteFileBytes(disk, left.substr(0, std::min(bytes, left.size()))));
        const ULONGLONG missing = HandedBeyond(handed, static_cast<int64_t>(PicturesIn(disk)));
        if (!missing || missing > at) continue;  // nothing handed on by then is missing
        EXPECT_LE(at - missing, kFlushPeriodMs + kFlushWorkMs + DiskTimeBefore(synced, at) + HeldUpBefore(handed, at))
            << (kill ? "the file the killed process left" : "on the disk") << " at " << at - began
            << " ms: a picture handed on " << at - missing << " ms before is missing";
    }

    // The next start finishes it: an ordinary MP4 with every picture the kill left.
    const size_t pictures = PicturesIn(path);
    EXPECT_GT(pictures, 0u);
    EXPECT_EQ(FinishUnfinishedRecordings(folder.path()), std::vector<std::wstring>{path});
    EXPECT_FALSE(IsFragmentedMp4(path));
    const std::vector<std::string> boxes = TopLevelBoxes(path);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "moov"), boxes.end());
    EXPECT_GE(PicturesIn(path), pictures);
}
