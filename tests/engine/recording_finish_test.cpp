// Closed recordings made whole: an MP4 made ordinary only by a copy that holds all
// of it, failures of the file layer at every step (through its test faults), and the
// recordings found unfinished at a start, each tried once.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "common/text_convert.h"
#include "engine/recording_finish.h"
#include "tests/engine/media_probe.h"
#include "tests/engine/writer_harness.h"

using testing_support::FileExists;
using testing_support::ReadFileBytes;
using testing_support::SplitLines;
using testing_support::TempDir;
using testing_support::WriteFileBytes;

namespace {

const SoundFeed kSystemSound{kSourceSystemSound, 44100, 2};

class FinishTest : public ::testing::Test {
protected:
    TempDir dir;
    TestSettings settings{dir.path()};
    RecordingOwner owner;

    std::vector<std::string> VideoList() { return SplitLines(ReadFileBytes(dir.File(L"videolist.txt"))); }
    bool Listed(const std::wstring& name) {
        for (const std::string& line : VideoList())
            if (line == WideToChs(name)) return true;
        return false;
    }
    // A recording of `seconds` left fragmented, as a killed program leaves it (its
    // copy refused by the file layer), with its marker when marked.
    std::wstring FragmentedRecording(const std::wstring& name, double seconds, bool marked) {
        FileFaults faults;
        faults.FailWrites(L".finishing", 0, ERROR_WRITE_FAULT);
        WriterSetup setup{dir.File(name)};
        setup.sounds = {kSystemSound};
        EXPECT_GE(RecordFile(setup, &owner, seconds), 0);
        if (marked) EXPECT_TRUE(MarkUnfinished(setup.name));
        EXPECT_TRUE(IsFragmentedMp4(setup.name));
        return setup.name;
    }
};

bool Marked(const std::wstring& path) { return FileExists(UnfinishedMarkerOf(path)); }

std::vector<std::wstring> NamesIn(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder + L"*").c_str(), &found);
    if (find == INVALID_HANDLE_VALUE) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(find, &found));
    FindClose(find);
    return names;
}

PacketCounts CountsOf(const std::wstring& path) {
    const ProbedFile file = ProbeFile(path);
    PacketCounts counts;
    if (const ProbedStream* video = file.Find(AVMEDIA_TYPE_VIDEO)) counts.video = int64_t(video->pts.size());
    if (const ProbedStream* audio = file.Find(AVMEDIA_TYPE_AUDIO)) counts.audio = int64_t(audio->pts.size());
    return counts;
}

// Where the n-th top-level box of that type starts; -1 when there is none.
int64_t BoxOffset(const std::string& bytes, const char* type, int n) {
    int64_t at = 0;
    while (at + 8 <= int64_t(bytes.size())) {
        const auto* p = reinterpret_cast<const unsigned char*>(bytes.data() + at);
        const int64_t size = (int64_t(p[0]) << 24) | (int64_t(p[1]) << 16) | (int64_t(p[2]) << 8) | p[3];
        if (bytes.compare(size_t(at) + 4, 4, type) == 0 && n-- == 0) return at;
        if (size < 8) return -1;
        at += size;
    }
    return -1;
}

}  // namespace

// A stopped MP4 reads back as an ordinary one, its marker gone and its name listed.
TEST_F(FinishTest, AStoppedMp4IsOrdinary) {
    WriterSetup setup{dir.File(L"stopped.mp4")};
    setup.sounds = {kSystemSound};
    ASSERT_EQ(RecordFile(setup, &owner, 3), 75);
    const std::vector<std::string> boxes = TopLevelBoxes(setup.name);
    EXPECT_NE(std::find(boxes.begin(), boxes.end(), "moov"), boxes.end());
    EXPECT_FALSE(IsFragmentedMp4(setup.name));
    EXPECT_EQ(CountsOf(setup.name).video, 75);
    EXPECT_FALSE(Marked(setup.name));
    EXPECT_FALSE(FileExists(setup.name + L".finishing"));
    EXPECT_TRUE(Listed(L"stopped.mp4"));
}

// Every way the file layer can fail while a file is made, written, closed and
// copied: the cause is kept as the user is told it, what was written stays, a file
// is listed only when it plays, and a copy that breaks off never replaces the file.
TEST_F(FinishTest, FileLayerFailuresKeepWhatWasWritten) {
    struct Case {
        const char* what;
        const wchar_t* name;
        std::function<void(FileFaults&)> before;  // armed before the opening
        std::function<void(FileFaults&)> atStop;  // armed just before the close
        WriteFailure open, write;
        bool fragmented;  // what is left: the original as written
    } cases[] = {
        {"the folder cannot be written",
         L"denied.mp4",
         [](FileFaults& f) { f.FailOpen(L"denied", ERROR_ACCESS_DENIED); },
         {},
         WriteFailure::kNotWritable,
         WriteFailure::kNone,
         false},
        {"the disk is full at the opening",
         L"full.mp4",
         [](FileFaults& f) { f.FailOpen(L"full", ERROR_DISK_FULL); },
         {},
         WriteFailure::kDiskFull,
         WriteFailure::kNone,
         false},
        {"a write fails mid-recording",
         L"broken.mp4",
         [](FileFaults& f) { f.FailWrites(L"broken.mp4", 20000, ERROR_CRC); },
         {},
         WriteFailure::kNone,
         WriteFailure::kOther,
         true},
        {"the close's writes fail",
         L"closing.mp4",
         {},
         [](FileFaults& f) { f.FailWrites(L"closing.mp4", 0, ERROR_CRC); },
         WriteFailure::kNone,
         WriteFailure::kOther,
         true},
        {"the copy breaks off half way",
         L"copy.mp4",
         [](FileFaults& f) { f.FailWrites(L"copy.mp4.finishing", 20000, ERROR_DISK_FULL); },
         {},
         WriteFailure::kNone,
         WriteFailure::kNone,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FileFaults faults;
        if (c.before) c.before(faults);
        WriterSetup setup{dir.File(c.name)};
        setup.sounds = {kSystemSound};
        bool opened = false;
        auto writer = OpenWriter(setup, &owner, &opened);
        EXPECT_EQ(writer->OpenFailure(), c.open);
        if (!opened) {
            EXPECT_NE(c.open, WriteFailure::kNone);
            EXPECT_FALSE(FileExists(setup.name)) << "no empty file left";
            EXPECT_FALSE(Marked(setup.name));
            continue;
        }
        CaptureScript script;
        script.sounds = setup.sounds;
        script.seconds = 4;
        RunCapture(*writer, script);
        if (c.atStop) c.atStop(faults);
        writer->coPutFun();
        EXPECT_EQ(writer->WriteFailed(), c.write) << "the cause, also when it came at the close";
        faults.Clear();
        ASSERT_TRUE(FileExists(setup.name)) << "what was written is kept";
        EXPECT_FALSE(FileExists(setup.name + L".finishing"));
        EXPECT_FALSE(Marked(setup.name));
        const bool plays = IsPlayableRecording(setup.name);
        EXPECT_EQ(Listed(c.name), plays) << "listed only when it plays";
        if (c.write == WriteFailure::kNone) {
            EXPECT_TRUE(plays);
            EXPECT_EQ(CountsOf(setup.name).video, 100) << "the whole recording";
        }
        if (plays) EXPECT_EQ(IsFragmentedMp4(setup.name), c.fragmented);
    }
}

// A copy that lacks packets the writer wrote (here a fragment the reading skips)
// leaves the fragmented original in place; a whole copy replaces it.
TEST_F(FinishTest, OnlyACopyHoldingEveryPacketReplacesTheOriginal) {
    const std::wstring path = FragmentedRecording(L"whole.mp4", 6, true);
    ClosedFile closed;
    closed.path = path;
    closed.countsKnown = true;
    closed.counts = CountsOf(path);
    ASSERT_EQ(closed.counts.video, 150);
    std::string bytes = ReadFileBytes(path);
    const int64_t moof = BoxOffset(bytes, "moof", 3);
    ASSERT_GT(moof, 0) << "written in fragments";
    const std::string intact = bytes;
    bytes.replace(size_t(moof) + 4, 4, "skip");  // the reader steps over this fragment
    ASSERT_TRUE(WriteFileBytes(path, bytes));
    ASSERT_LT(CountsOf(path).video, closed.counts.video) << "the reading comes out short";

    const FinishedFile kept = FinishClosedRecording(closed);
    EXPECT_EQ(ReadFileBytes(path), bytes) << "the original stays as it was";
    EXPECT_FALSE(FileExists(path + L".finishing"));
    EXPECT_TRUE(kept.plays);
    EXPECT_TRUE(kept.listed);

    for (PacketCounts more : {PacketCounts{closed.counts.video + 1, closed.counts.audio},
                              PacketCounts{closed.counts.video, closed.counts.audio + 1}}) {
        ASSERT_TRUE(WriteFileBytes(path, intact));
        EXPECT_FALSE(FinishRecordingInPlace(path, &more)) << "a packet more was written than the copy holds";
        EXPECT_EQ(ReadFileBytes(path), intact);
    }
    EXPECT_TRUE(FinishRecordingInPlace(path, &closed.counts));
    EXPECT_FALSE(IsFragmentedMp4(path));
    EXPECT_EQ(CountsOf(path).video, closed.counts.video);
}

// What a start finds marked: each is tried, listed when it plays, and its marker goes;
// nothing is deleted or changed that could not be made whole. A file whose try at an
// earlier start was stopped (the program killed meanwhile) is tried again and listed;
// one whose try brought the program down, or that was tried too often, is kept as it is.
TEST_F(FinishTest, RecoveryTriesEachMarkedFileAndKeepsIt) {
    const std::wstring good = FragmentedRecording(L"a good.mp4", 3, true);
    const std::wstring copied = FragmentedRecording(L"b copied.mp4", 3, true);
    ASSERT_TRUE(WriteFileBytes(copied + L".finishing", "half a copy"));  // the killed program's copy
    const std::wstring stopped = FragmentedRecording(L"c stopped.mp4", 3, false);
    ASSERT_TRUE(WriteFileBytes(stopped + L".recovering", "tries 1"));  // its try was stopped by a kill
    const std::wstring crashed = FragmentedRecording(L"g crashed.mp4", 3, false);
    ASSERT_TRUE(WriteFileBytes(crashed + L".recovering", "crashed"));
    const std::wstring worn = FragmentedRecording(L"h worn.mp4", 3, true);
    ASSERT_TRUE(WriteFileBytes(worn + L".recovering", "tries " + std::to_string(kRecoveryTries)));
    struct Kept {
        std::wstring path;
        std::string bytes;
    } kept[] = {{dir.File(L"d damaged.mp4"), std::string(300000, '\x5a')},
                {dir.File(L"e empty.mp4"), ""},
                {crashed, ReadFileBytes(crashed)},
                {worn, ReadFileBytes(worn)}};
    for (const Kept& k : kept) {
        if (k.path != crashed && k.path != worn) {
            ASSERT_TRUE(WriteFileBytes(k.path, k.bytes));
            ASSERT_TRUE(MarkUnfinished(k.path));
        }
    }
    const std::wstring stale = dir.File(L"f stale.mp4");
    ASSERT_TRUE(MarkUnfinished(stale));
    ASSERT_TRUE(DeleteFileW(dir.File(L"videolist.txt").c_str()));  // as a killed program leaves it

    EXPECT_EQ(FinishUnfinishedRecordings(dir.path()), (std::vector<std::wstring>{good, copied, stopped}));
    for (const std::wstring& path : {good, copied, stopped}) {
        SCOPED_TRACE(WideToUtf8(path));
        EXPECT_FALSE(IsFragmentedMp4(path)) << "made ordinary";
        EXPECT_EQ(CountsOf(path).video, 75);
        EXPECT_TRUE(Listed(path.substr(dir.path().size())));
    }
    EXPECT_FALSE(FileExists(copied + L".finishing"));
    for (const Kept& k : kept) {
        SCOPED_TRACE(WideToUtf8(k.path));
        EXPECT_EQ(ReadFileBytes(k.path), k.bytes) << "kept as it was";
        EXPECT_FALSE(Listed(k.path.substr(dir.path().size())));
    }
    EXPECT_FALSE(FileExists(stale));
    for (const std::wstring& name : NamesIn(dir.path())) {
        EXPECT_EQ(name.find(L".unfinished"), std::wstring::npos) << WideToUtf8(name);
        EXPECT_EQ(name.find(L".recovering"), std::wstring::npos) << WideToUtf8(name);
    }
    EXPECT_TRUE(FinishUnfinishedRecordings(dir.path()).empty()) << "each was finished once";
}

// A recording that cannot be listed when it is closed keeps its marker, and the next
// start lists it.
TEST_F(FinishTest, AFileNotListedAtItsCloseIsListedAtTheNextStart) {
    ASSERT_TRUE(CreateDirectoryW(dir.File(L"videolist.txt").c_str(), nullptr));  // the list cannot be written
    WriterSetup setup{dir.File(L"unlisted.mp4")};
    setup.sounds = {kSystemSound};
    ASSERT_EQ(RecordFile(setup, &owner, 2), 50);
    EXPECT_FALSE(IsFragmentedMp4(setup.name));
    EXPECT_TRUE(Marked(setup.name)) << "not listed yet";
    ASSERT_TRUE(RemoveDirectoryW(dir.File(L"videolist.txt").c_str()));
    EXPECT_EQ(FinishUnfinishedRecordings(dir.path()), std::vector<std::wstring>{setup.name});
    EXPECT_TRUE(Listed(L"unlisted.mp4"));
    EXPECT_FALSE(Marked(setup.name));
}

namespace {

// Brings the program down, as far as the recording's markers can tell, at the first
// write of a copy: the crash filter's note is taken, then the write fails.
class CrashAtCopy : public RecordFileFaults {
public:
    CrashAtCopy() { SetRecordFileFaults(this); }
    ~CrashAtCopy() override { SetRecordFileFaults(nullptr); }
    DWORD OpenError(const std::wstring&) override { return ERROR_SUCCESS; }
    DWORD WriteError(const std::wstring& path, int64_t, int) override {
        if (path.find(L".finishing") == std::wstring::npos) return ERROR_SUCCESS;
        const std::wstring recording = path.substr(0, path.size() - wcslen(L".finishing"));
        NoteCrashWhileRecovering();
        note = ReadFileBytes(recording + L".recovering");
        return ERROR_WRITE_FAULT;
    }
    std::string note;
};

}  // namespace

// The crash filter's note marks the recording being tried, so that no later start
// tries it again.
TEST_F(FinishTest, ARecordingThatBringsTheProgramDownIsNotTriedAgain) {
    const std::wstring path = FragmentedRecording(L"crashing.mp4", 2, true);
    std::string note;
    {
        CrashAtCopy crash;
        RecoverRecording(path);
        note = crash.note;
    }
    ASSERT_EQ(note, "crashed");
    NoteCrashWhileRecovering();                                // no recording is being tried here: nothing is written
    ASSERT_TRUE(WriteFileBytes(path + L".recovering", note));  // as the crash left it
    const std::string bytes = ReadFileBytes(path);
    EXPECT_TRUE(FindUnfinishedRecordings(dir.path()).empty());
    EXPECT_EQ(ReadFileBytes(path), bytes);
    EXPECT_FALSE(FileExists(path + L".recovering"));
}

// A program killed while it wrote the last fragment leaves its list ("moof") cut, a
// tail of zeros, or its samples cut: the file is recovered with every packet before
// the cut, and made ordinary.
TEST_F(FinishTest, AFileCutInItsLastFragmentKeepsEverythingBeforeTheCut) {
    const std::wstring path = FragmentedRecording(L"cut.mp4", 6, false);
    const std::string intact = ReadFileBytes(path);
    int fragments = 0;
    while (BoxOffset(intact, "moof", fragments) >= 0) ++fragments;
    ASSERT_GT(fragments, 4);
    const int64_t lastList = BoxOffset(intact, "moof", fragments - 1);
    const int64_t lastSamples = BoxOffset(intact, "mdat", fragments - 1);
    ASSERT_GT(lastSamples, lastList);
    ASSERT_TRUE(WriteFileBytes(dir.File(L"whole fragments.mp4"), intact.substr(0, size_t(lastList))));
    const PacketCounts before = CountsOf(dir.File(L"whole fragments.mp4"));
    ASSERT_GT(before.video, 100);
    const size_t samplesEnd = intact.size();  // the last fragment's samples end the file
    struct Case {
        const char* what;
        std::string bytes;
        bool moreThanBefore;  // the cut fragment's whole samples are kept too
    } cases[] = {
        {"24 bytes before the end of its list", intact.substr(0, size_t(lastSamples) - 24), false},
        {"60 bytes before the end of its list", intact.substr(0, size_t(lastSamples) - 60), false},
        {"zeros over its list", intact.substr(0, size_t(lastList) + 100) + std::string(5000, '\0'), false},
        {"half way through its samples", intact.substr(0, (size_t(lastSamples) + samplesEnd) / 2), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileBytes(path, c.bytes));
        ASSERT_TRUE(MarkUnfinished(path));
        EXPECT_EQ(FinishUnfinishedRecordings(dir.path()), std::vector<std::wstring>{path}) << "it plays";
        EXPECT_FALSE(IsFragmentedMp4(path)) << "made ordinary";
        const PacketCounts after = CountsOf(path);
        EXPECT_GE(after.video, before.video) << "every picture before the cut";
        EXPECT_GE(after.audio, before.audio);
        if (c.moreThanBefore) EXPECT_GT(after.video + after.audio, before.video + before.audio);
        EXPECT_FALSE(Marked(path));
    }
}
