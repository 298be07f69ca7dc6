// The output file of a recording under the writer's own handle: FFmpeg writes
// through it, the first failure keeps its cause (a full disk stays "disk full",
// whatever FFmpeg makes of it later) and nothing after it is written, and what is
// written reaches the disk twice a second, so a killed recording keeps
// all but its last moments. Every file a recording writes (its parts and the copy
// that makes an MP4 ordinary) goes through it, and so through the faults a test puts in.
#pragma once

#include <windows.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "engine/ffmpeg_api.h"
#include "engine/writer_failure.h"

// Where a test makes the file layer fail as a disk or a folder would. Asked from the
// thread that creates or writes the file.
class RecordFileFaults {
public:
    virtual ~RecordFileFaults() = default;
    // The Windows error that creating path fails with; ERROR_SUCCESS lets it be made.
    virtual DWORD OpenError(const std::wstring& path) = 0;
    // The Windows error that writing size bytes at offset of path fails with (nothing
    // of them is written); ERROR_SUCCESS lets them be written.
    virtual DWORD WriteError(const std::wstring& path, int64_t offset, int size) = 0;
    // Just before what was written to path is put through to the disk (as a slow disk
    // would, a test may hold it here).
    virtual void BeforeSync(const std::wstring& path) { (void)path; }
};
// Null (the program's own state) for none. Set while no file is being written.
void SetRecordFileFaults(RecordFileFaults* faults);

class CRecordFile {
public:
    static constexpr ULONGLONG kFlushPeriodMs = 500;
    static constexpr int64_t kRoomCheckBytes = 1 << 20;

    CRecordFile() = default;
    ~CRecordFile() { Close(); }
    CRecordFile(const CRecordFile&) = delete;
    CRecordFile& operator=(const CRecordFile&) = delete;

    // Creates (or empties) the file, readable by others while it grows. false, with
    // the cause in Failure(), when it cannot be created. Its first block is put through
    // to the disk unless syncNow is false (a split's next part: the disk's wait comes
    // after the split, at the next periodic flush).
    bool Open(const std::wstring& path, bool syncNow = true);
    // The I/O context FFmpeg writes through; null while no file is open.
    AVIOContext* Context() const { return m_io; }
    // Under the writer's output mutex: everything written so far to the disk when
    // kFlushPeriodMs have passed since the last time (or at once with force).
    void Flush(bool force);
    // What FFmpeg has written so far handed to Windows, not waiting for the disk.
    void FlushToWindows();
    // Under the writer's file lock: a handle of the open file for SyncHandle, which
    // then needs no lock (null when no file is open); and which opening of the file it
    // belongs to, for NoteSyncFailure.
    HANDLE HandleForSync(uint64_t* opening) const;
    // Any thread: what was handed to Windows through this handle to the disk, and the
    // handle closed. The Windows error when it failed, else ERROR_SUCCESS.
    static DWORD SyncHandle(const std::wstring& path, HANDLE handle);
    // Under the writer's file lock: a sync through HandleForSync failed; kept as the
    // file's failure when the file is still that opening.
    void NoteSyncFailure(uint64_t opening, DWORD error);
    const std::wstring& Path() const { return m_path; }
    // From now on a write that would leave less than `bytes` free on the file's drive
    // fails as a full disk would (asked every kRoomCheckBytes written): a copy made
    // beside a recording leaves the recording room to go on.
    void KeepFree(uint64_t bytes) { m_keepFree = bytes; }
    // Flushes and closes; the context is freed (the format context must no longer
    // point to it). A failure of that last flush is kept in Failure().
    void Close();
    // The same, but what was written is only handed to Windows, and the handle is
    // returned for SyncHandle (null when no file was open).
    HANDLE CloseKeepingHandle();
    bool IsOpen() const { return m_file != INVALID_HANDLE_VALUE; }
    WriteFailure Failure() const { return m_failure.load(); }

private:
    bool TakesData(bool syncNow);
    bool SyncNow();
    static int Write(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);
    int Fail(DWORD error);
    bool LeavesRoom(int size);

    std::wstring m_path;
    HANDLE m_file = INVALID_HANDLE_VALUE;
    AVIOContext* m_io = nullptr;
    std::atomic<WriteFailure> m_failure{WriteFailure::kNone};
    ULONGLONG m_lastFlush = 0;
    uint64_t m_keepFree = 0;
    int64_t m_sinceRoomCheck = 0;  // bytes written since free space was last asked
    uint64_t m_opening = 0;        // which opening of a file this is (every Open counts)
};
