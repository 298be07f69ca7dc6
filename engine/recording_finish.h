// Recordings made whole: a file being written carries a hidden marker beside it
// ("<file>.unfinished") from its opening until it is made whole; an MP4, written in
// fragments while it grows, is made an ordinary MP4 after it is closed; and at the
// next start whatever still has its marker (the program was killed, the power went)
// is finished the same way and listed. A copy replaces the file it was made from only
// once it holds every packet and is on the disk, so a failure or a power cut at any
// moment leaves one whole recording.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

std::wstring UnfinishedMarkerOf(const std::wstring& recording);
// false when the marker could not be made (the recording goes on all the same).
bool MarkUnfinished(const std::wstring& recording);
void ClearUnfinished(const std::wstring& recording);

// How many packets of each kind a closed file holds, as its writer wrote them.
struct PacketCounts {
    int64_t video = 0;
    int64_t audio = 0;
};

// A file its writer has just closed.
struct ClosedFile {
    std::wstring path;
    bool countsKnown = false;  // false for a recording found unfinished at a start
    PacketCounts counts;
};

// What became of a closed file once it was made whole.
struct FinishedFile {
    std::wstring path;
    bool plays = false;            // it opens as media and holds a packet
    bool listed = false;           // it plays and its name went into "videolist.txt"
    bool listWriteFailed = false;  // it plays, but "videolist.txt" did not take it
};

// A copy that makes a recording ordinary is made only when it leaves this much free
// on the drive besides the file's own size, and it stops when it would leave less: a
// recording that goes on on that drive never runs out of room because of a copy.
constexpr uint64_t kCopyRoomMargin = uint64_t(128) << 20;

// Every packet FFmpeg can read from `from` copied into a new file `to` of the
// container that from's extension names, and flushed to the disk. With `expected`,
// the copy must hold at least that many packets of each kind; without it, the
// reading must have reached the end of `from`. false (and no `to` left) otherwise,
// or when the copy could not be written.
bool RemuxRecording(const std::wstring& from, const std::wstring& to, const PacketCounts* expected = nullptr);
// path made an ordinary file of its container in place (through a copy beside it
// that replaces it only when it is whole and on the disk); on failure, or when the
// drive has no room for the copy (kCopyRoomMargin), path stays as it is. false then.
bool FinishRecordingInPlace(const std::wstring& path, const PacketCounts* expected = nullptr);
// Where the copies made on this thread say how far they have read their file (per
// mille); null for nowhere.
void SetCopyProgress(std::atomic<int>* permille);
// The file opens as media and holds at least one packet.
bool IsPlayableRecording(const std::wstring& path);

// A closed file made ordinary (an MP4) and listed when it plays; its marker goes once
// it is listed (a file that cannot be listed keeps it, and the next start lists it).
FinishedFile FinishClosedRecording(const ClosedFile& file);

// How often a start tries a recording whose earlier tries were stopped (the program
// was killed or the machine went down meanwhile) before it is kept as it is.
constexpr int kRecoveryTries = 3;

// The recordings in folder still to be finished (full paths, in name order): those
// that carry their marker, and those whose finishing at an earlier start was stopped
// before it ended. A recording whose try brought the program down, or that was tried
// kRecoveryTries times, is not returned: its markers go and the file is kept as it is.
std::vector<std::wstring> FindUnfinishedRecordings(const std::wstring& folder);
// One recording found unfinished: the try is noted beside it ("<file>.recovering")
// before it is touched; then it is finished in place and listed when it plays, and
// only then the note goes.
FinishedFile RecoverRecording(const std::wstring& recording);
// Both of the above for every such recording in folder; those that play are
// returned (full paths, in name order).
std::vector<std::wstring> FinishUnfinishedRecordings(const std::wstring& folder);
// The crash filter's: when this thread is finishing a recording at a start, its note
// says that the try brought the program down, so that no later start tries it again.
void NoteCrashWhileRecovering();
