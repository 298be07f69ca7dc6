// The readable span of a recording, and an FFmpeg input bounded by it.
#include "engine/recording_span.h"

#include <cstring>

#include "common/logger.h"
#include "common/text_convert.h"

namespace {

// The read buffer handed to FFmpeg's custom input, which owns it from then on.
constexpr int kBufferSize = 64 * 1024;

// The share flags let the file be opened while another handle still writes, renames or deletes it.
HANDLE OpenForReading(const std::wstring& path) {
    return CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                       OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// A short read counts as a failure, so a box header cut by the file's end is never half read.
bool ReadAt(HANDLE file, int64_t at, void* data, DWORD size) {
    LARGE_INTEGER to;
    to.QuadPart = at;
    DWORD done = 0;
    return SetFilePointerEx(file, to, nullptr, FILE_BEGIN) && ReadFile(file, data, size, &done, nullptr) &&
           done == size;
}

// MP4 box sizes are stored most significant byte first.
uint64_t BigEndian(const unsigned char* p, int bytes) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) value = value << 8 | p[i];
    return value;
}

struct Box {
    int64_t size = 0;  // header included
    char type[5] = {};
};

// The box whose header starts at `at`; false when no header of a box can be read there
// (the file ends, or the bytes are not one: zeros, a type of no letters).
bool ReadBox(HANDLE file, int64_t at, int64_t fileSize, Box* box) {
    unsigned char header[16];
    if (fileSize - at < 8 || !ReadAt(file, at, header, 8)) return false;
    for (int i = 0; i < 4; ++i) {
        // Only printable ASCII is taken as a type, so a tail of zero bytes stops the walk.
        if (header[4 + i] < 0x20 || header[4 + i] > 0x7e) return false;
        box->type[i] = static_cast<char>(header[4 + i]);
    }
    const uint64_t size = BigEndian(header, 4);
    if (size == 1) {  // a 64-bit size follows the type
        if (fileSize - at < 16 || !ReadAt(file, at + 8, header + 8, 8)) return false;
        const uint64_t large = BigEndian(header + 8, 8);
        // A 64-bit size must at least cover its own 16-byte header.
        if (large < 16 || large > uint64_t(INT64_MAX)) return false;
        box->size = int64_t(large);
        return true;
    }
    if (size == 0) {  // up to the end of the file: only the samples are written so
        if (strcmp(box->type, "mdat") != 0) return false;
        box->size = INT64_MAX;
        return true;
    }
    // Sizes 2 to 7 cannot hold the 8-byte header itself.
    if (size < 8) return false;
    box->size = int64_t(size);
    return true;
}

// whole is the end of the last box that completes the header or a fragment; fragmentList is the
// start of a moof whose mdat has not come yet. Example: ftyp and moov end at 1032, moof
// 1032..1132, mdat 1132..5132, then a moof at 5132 in a file of 5200. That moof does not fit and
// is no mdat, so cutSamples stays false and readable is 5132.
ReadableSpan WalkBoxes(HANDLE file, int64_t fileSize) {
    ReadableSpan span;
    span.fileSize = span.readable = span.wholeEnd = fileSize;
    Box box;
    if (!ReadBox(file, 0, fileSize, &box) || strcmp(box.type, "ftyp") != 0) return span;  // not an MP4
    int64_t at = 0, whole = 0, fragmentList = -1;  // where the list of a fragment without its samples yet starts
    while (at < fileSize && ReadBox(file, at, fileSize, &box)) {
        const bool fits = box.size <= fileSize - at;
        if (!fits) {
            // Only a cut mdat whose moof was whole is kept to the end. A size-0 mdat (INT64_MAX)
            // always lands here.
            span.cutSamples = strcmp(box.type, "mdat") == 0 && fragmentList >= 0;
            break;
        }
        if (strcmp(box.type, "moof") == 0) {
            fragmentList = at;
        } else if (strcmp(box.type, "mdat") == 0 || fragmentList < 0) {
            fragmentList = -1;
            whole = at + box.size;
        }
        at += box.size;
    }
    // A walk stopped early by unreadable bytes also ends here, with at short of fileSize.
    if (at == fileSize && fragmentList < 0) return span;  // whole up to its end
    span.wholeEnd = whole;
    span.readable = span.cutSamples ? fileSize : whole;
    return span;
}

}  // namespace

ReadableSpan FindReadableSpan(const std::wstring& path) {
    ReadableSpan span;
    HANDLE file = OpenForReading(path);
    // An unopened file leaves every field 0.
    if (file == INVALID_HANDLE_VALUE) return span;
    LARGE_INTEGER size = {};
    if (GetFileSizeEx(file, &size)) span = WalkBoxes(file, size.QuadPart);
    CloseHandle(file);
    return span;
}

CRecordingInput::~CRecordingInput() {
    avformat_close_input(&m_ctx);
    if (m_io) {
        av_freep(&m_io->buffer);
        avio_context_free(&m_io);
    }
    if (m_file != INVALID_HANDLE_VALUE) CloseHandle(m_file);
}

bool CRecordingInput::Open(const std::wstring& path, AVDictionary** options) {
    m_span = FindReadableSpan(path);
    const std::string name = WideToUtf8(path);
    // Custom input is used only for a cut MP4. Any other file is opened by FFmpeg by its name.
    if (m_span.readable < m_span.fileSize) {
        LogBoth("CRecordingInput::Open", "[file]%s [bytes]%lld of %lld readable: its last fragment is cut",
                name.c_str(), static_cast<long long>(m_span.readable), static_cast<long long>(m_span.fileSize));
        m_file = OpenForReading(path);
        auto* buffer = static_cast<unsigned char*>(av_malloc(kBufferSize));
        // When no context is made, the buffer is freed here. Once one is made, the context owns it
        // and the destructor frees it.
        m_io = m_file != INVALID_HANDLE_VALUE && buffer
                   ? avio_alloc_context(buffer, kBufferSize, 0, this, &CRecordingInput::Read, nullptr,
                                        &CRecordingInput::Seek)
                   : nullptr;
        if (!m_io) {
            av_free(buffer);
            return false;
        }
        m_ctx = avformat_alloc_context();
        if (!m_ctx) return false;
        m_ctx->pb = m_io;
        // With this flag, closing the input leaves m_io alone, and the destructor frees it.
        m_ctx->flags |= AVFMT_FLAG_CUSTOM_IO;
    }
    if (avformat_open_input(&m_ctx, name.c_str(), nullptr, options) < 0) return false;  // frees m_ctx
    return avformat_find_stream_info(m_ctx, nullptr) >= 0 && m_ctx->nb_streams > 0;
}

int CRecordingInput::Read(void* opaque, uint8_t* data, int size) {
    auto* self = static_cast<CRecordingInput*>(opaque);
    // Reads are clamped to the span, so the demuxer meets the end of the file at the cut.
    const int64_t left = self->m_span.readable - self->m_position;
    if (left <= 0) return AVERROR_EOF;
    if (size > left) size = static_cast<int>(left);
    LARGE_INTEGER to;
    to.QuadPart = self->m_position;
    DWORD done = 0;
    if (!SetFilePointerEx(self->m_file, to, nullptr, FILE_BEGIN) ||
        !ReadFile(self->m_file, data, static_cast<DWORD>(size), &done, nullptr))
        return AVERROR(EIO);
    if (done == 0) return AVERROR_EOF;
    self->m_position += done;
    return static_cast<int>(done);
}

int64_t CRecordingInput::Seek(void* opaque, int64_t offset, int whence) {
    auto* self = static_cast<CRecordingInput*>(opaque);
    // The size reported is the span, not the file.
    if (whence & AVSEEK_SIZE) return self->m_span.readable;
    switch (whence & ~AVSEEK_FORCE) {
        case SEEK_SET: break;
        case SEEK_CUR: offset += self->m_position; break;
        case SEEK_END: offset += self->m_span.readable; break;
        default: return AVERROR(EINVAL);
    }
    // A position past the span is accepted, and the next Read returns end of file.
    if (offset < 0) return AVERROR(EINVAL);
    self->m_position = offset;
    return offset;
}
