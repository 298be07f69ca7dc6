/*
 * Gives FFmpeg an I/O context whose write and seek callbacks go straight to a Windows handle. Open
 * makes the file, proves with a probe block that it takes data, then wraps the handle; Write
 * refuses everything once Fail has stored a cause, and LeavesRoom makes a drive about to drop
 * under the kept-free amount look full. Flush syncs on a timer, while HandleForSync and SyncHandle
 * let a sync run on a duplicated handle outside the caller's lock, tagged with its opening number.
 * A test's RecordFileFaults in g_faults is asked before each create, write and sync.
 */
#include "engine/writer_record_file.h"

#include <cerrno>

#include "common/file_paths.h"
#include "common/logger.h"
#include "common/text_convert.h"

namespace {
constexpr int kBufferSize = 64 * 1024;
std::atomic<RecordFileFaults*> g_faults{nullptr};

// The file made as CreateFileW makes it, unless a test's fault says otherwise.
HANDLE CreateRecordFile(const std::wstring& path) {
    RecordFileFaults* faults = g_faults.load();
    const DWORD error = faults ? faults->OpenError(path) : ERROR_SUCCESS;
    if (error != ERROR_SUCCESS) {
        SetLastError(error);
        return INVALID_HANDLE_VALUE;
    }
    // CREATE_ALWAYS empties a file already there; FILE_SHARE_READ lets others read it but not
    // write to it.
    return CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}

// ERROR_SUCCESS when the test's faults let size bytes be written at the handle's place.
DWORD FaultOfWrite(const std::wstring& path, HANDLE file, int size) {
    RecordFileFaults* faults = g_faults.load();
    if (!faults) return ERROR_SUCCESS;
    LARGE_INTEGER none = {}, at = {};
    SetFilePointerEx(file, none, &at, FILE_CURRENT);
    return faults->WriteError(path, at.QuadPart, size);
}
}  // namespace

void SetRecordFileFaults(RecordFileFaults* faults) { g_faults = faults; }

DWORD CRecordFile::SyncHandle(const std::wstring& path, HANDLE handle) {
    if (!handle || handle == INVALID_HANDLE_VALUE) return ERROR_SUCCESS;
    if (RecordFileFaults* faults = g_faults.load()) faults->BeforeSync(path);
    // The error is read before CloseHandle can replace it; the handle is closed either way, so the
    // caller gives it up.
    const DWORD error = FlushFileBuffers(handle) ? ERROR_SUCCESS : GetLastError();
    CloseHandle(handle);
    return error;
}

bool CRecordFile::Open(const std::wstring& path, bool syncNow) {
    // Shared by every CRecordFile, so each opening gets its own number and NoteSyncFailure can
    // tell a late sync of an earlier one apart.
    static std::atomic<uint64_t> openings{0};
    Close();
    m_opening = ++openings;
    m_failure = WriteFailure::kNone;
    m_path = path;
    m_file = CreateRecordFile(path);
    if (m_file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        m_failure = WriteFailureOfWinError(error);
        LogBoth("CRecordFile::Open", "[file]%s [error]%lu error", WideToUtf8(path).c_str(), error);
        return false;
    }
    if (!TakesData(syncNow)) {
        Close();
        DeleteFileW(path.c_str());  // holds nothing
        return false;
    }
    // Once made, the context owns the buffer and may replace it, which is why CloseKeepingHandle
    // frees m_io->buffer rather than this pointer.
    auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
    m_io = buffer ? avio_alloc_context(buffer, kBufferSize, 1, this, nullptr, &CRecordFile::Write, &CRecordFile::Seek)
                  : nullptr;
    if (!m_io) {
        av_free(buffer);
        m_failure = WriteFailure::kOther;
        Close();
        return false;
    }
    m_lastFlush = GetTickCount64();
    return true;
}

// A file on a full drive is created all the same: a first block written and taken
// back shows whether it can hold a recording.
bool CRecordFile::TakesData(bool syncNow) {
    static const char zeros[kBufferSize] = {};
    DWORD done = 0;
    if (!WriteFile(m_file, zeros, kBufferSize, &done, nullptr) || done != kBufferSize || (syncNow && !SyncNow())) {
        // A short write that left no error counts as a full disk, as does an error with no mapped
        // cause.
        m_failure = WriteFailureOfWinError(done != kBufferSize && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL
                                                                                                  : GetLastError());
        if (m_failure == WriteFailure::kNone) m_failure = WriteFailure::kDiskFull;
        LogBoth("CRecordFile::Open", "[written]%lu of %d bytes: %s error", done, kBufferSize,
                WriteFailureText(m_failure));
        return false;
    }
    LARGE_INTEGER start = {};
    // Back to the start and cut there, so the probe block is gone and FFmpeg writes from offset 0.
    return SetFilePointerEx(m_file, start, nullptr, FILE_BEGIN) && SetEndOfFile(m_file);
}

void CRecordFile::Flush(bool force) {
    if (!m_io) return;
    const ULONGLONG now = GetTickCount64();
    // With m_lastFlush at 1000 ms, a call at 1300 returns and one at 1500 flushes.
    if (!force && now - m_lastFlush < kFlushPeriodMs) return;
    m_lastFlush = now;
    avio_flush(m_io);
    // After a failure no sync is tried; a failed sync becomes the failure, so Write takes nothing
    // more.
    if (m_failure == WriteFailure::kNone && !SyncNow()) Fail(GetLastError());
}

void CRecordFile::FlushToWindows() {
    if (m_io) avio_flush(m_io);
}

bool CRecordFile::SyncNow() {
    if (RecordFileFaults* faults = g_faults.load()) faults->BeforeSync(m_path);
    return FlushFileBuffers(m_file) != FALSE;
}

HANDLE CRecordFile::HandleForSync(uint64_t* opening) const {
    *opening = m_opening;
    HANDLE copy = nullptr;
    // The duplicate lets SyncHandle close its own copy outside the lock while m_file stays open; a
    // failed file gets none.
    if (m_file == INVALID_HANDLE_VALUE || m_failure != WriteFailure::kNone ||
        !DuplicateHandle(GetCurrentProcess(), m_file, GetCurrentProcess(), &copy, 0, FALSE, DUPLICATE_SAME_ACCESS))
        return nullptr;
    return copy;
}

void CRecordFile::NoteSyncFailure(uint64_t opening, DWORD error) {
    // A success, a sync of an earlier opening or one after Close changes nothing.
    if (error != ERROR_SUCCESS && opening == m_opening && m_file != INVALID_HANDLE_VALUE) Fail(error);
}

void CRecordFile::Close() {
    if (m_io) Flush(true);
    if (HANDLE file = CloseKeepingHandle()) CloseHandle(file);
}

HANDLE CRecordFile::CloseKeepingHandle() {
    if (m_io) {
        avio_flush(m_io);
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    HANDLE file = m_file == INVALID_HANDLE_VALUE ? nullptr : m_file;
    m_file = INVALID_HANDLE_VALUE;
    return file;
}

// Once a write has failed nothing more is written: the file stays a whole
// beginning of the recording, with no gap in it.
int CRecordFile::Write(void* opaque, uint8_t* data, int size) {
    auto* self = static_cast<CRecordFile*>(opaque);
    if (self->m_failure != WriteFailure::kNone)
        return self->m_failure == WriteFailure::kDiskFull ? AVERROR(ENOSPC) : AVERROR(EIO);
    const int total = size;
    const DWORD fault = FaultOfWrite(self->m_path, self->m_file, size);
    if (fault != ERROR_SUCCESS) return self->Fail(fault);
    if (!self->LeavesRoom(size)) return self->Fail(ERROR_DISK_FULL);
    while (size > 0) {
        DWORD done = 0;
        // WriteFile may write fewer bytes than asked, so the loop resumes where it stopped; zero
        // bytes with no error counts as a full disk.
        if (!WriteFile(self->m_file, data, static_cast<DWORD>(size), &done, nullptr) || done == 0)
            return self->Fail(done == 0 && GetLastError() == ERROR_SUCCESS ? ERROR_DISK_FULL : GetLastError());
        data += done;
        size -= static_cast<int>(done);
    }
    return total;
}

bool CRecordFile::LeavesRoom(int size) {
    if (m_keepFree == 0) return true;
    // The drive is asked only when the bytes counted would reach kRoomCheckBytes: with 64 KiB
    // writes, at the 1st, 16th, 31st and so on. Free space that cannot be read lets the write go
    // on.
    if (m_sinceRoomCheck > 0 && m_sinceRoomCheck + size < kRoomCheckBytes) {
        m_sinceRoomCheck += size;
        return true;
    }
    m_sinceRoomCheck = size;
    ULARGE_INTEGER available = {};
    if (!GetDiskFreeSpaceExW((FolderOf(m_path) + L"\\").c_str(), &available, nullptr, nullptr)) return true;
    if (available.QuadPart >= m_keepFree + uint64_t(kRoomCheckBytes)) return true;
    LogBoth("CRecordFile::Write", "[file]%s [free]%llu bytes: it would leave less than %llu bytes free error",
            WideToUtf8(m_path).c_str(), static_cast<unsigned long long>(available.QuadPart),
            static_cast<unsigned long long>(m_keepFree));
    return false;
}

int64_t CRecordFile::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<CRecordFile*>(opaque);
    LARGE_INTEGER size = {};
    if (whence & AVSEEK_SIZE) return GetFileSizeEx(self->m_file, &size) ? size.QuadPart : AVERROR(EIO);
    // AVSEEK_FORCE is stripped; any origin but SEEK_CUR and SEEK_END seeks from the start.
    const int origin = whence & ~AVSEEK_FORCE;
    const DWORD method = origin == SEEK_CUR ? FILE_CURRENT : origin == SEEK_END ? FILE_END : FILE_BEGIN;
    LARGE_INTEGER to, at;
    to.QuadPart = offset;
    if (!SetFilePointerEx(self->m_file, to, &at, method)) return AVERROR(EINVAL);
    return at.QuadPart;
}

int CRecordFile::Fail(DWORD error) {
    WriteFailure failure = WriteFailureOfWinError(error);
    if (failure == WriteFailure::kNone) failure = WriteFailure::kOther;
    WriteFailure none = WriteFailure::kNone;
    // Only the first failure is stored and logged; a later one still gets its own error code back.
    if (m_failure.compare_exchange_strong(none, failure))
        LogBoth("CRecordFile::Write", "[error]%lu %s: nothing more is written to this file error", error,
                WriteFailureText(failure));
    return failure == WriteFailure::kDiskFull ? AVERROR(ENOSPC) : AVERROR(EIO);
}
