// What of a recording can be read. An MP4 is written as a header and then fragments
// (a "moof" box that lists the samples, an "mdat" box that holds them); a program
// killed while it wrote may leave the last fragment cut, or a tail of zeros, and
// FFmpeg's reader refuses the whole file when a fragment's list is cut. The top-level
// boxes are walked, and the reader is given the file only up to the end of its last
// whole fragment, so everything before the cut is kept.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>

#include "engine/ffmpeg_api.h"

struct ReadableSpan {
    int64_t fileSize = 0;
    int64_t readable = 0;  // the reader sees the file up to here
    int64_t wholeEnd = 0;  // the end of the last whole fragment, or of the header
    // The file ends inside the samples of a fragment whose list is whole: the reader
    // sees all of it, reads that fragment's whole samples and stops at the cut.
    bool cutSamples = false;
};

// Any file: its size, all of it readable, unless it is an MP4 cut as above. A file
// that cannot be read has a size of 0.
ReadableSpan FindReadableSpan(const std::wstring& path);

// An FFmpeg input on a recording that reads it only up to its readable span.
class CRecordingInput {
public:
    CRecordingInput() = default;
    ~CRecordingInput();
    CRecordingInput(const CRecordingInput&) = delete;
    CRecordingInput& operator=(const CRecordingInput&) = delete;

    // Opens path (options go to the demuxer) and reads its stream information. false
    // when it does not open as media or holds no stream.
    bool Open(const std::wstring& path, AVDictionary** options);
    AVFormatContext* Context() const { return m_ctx; }
    const ReadableSpan& Span() const { return m_span; }

private:
    static int Read(void* opaque, uint8_t* data, int size);
    static int64_t Seek(void* opaque, int64_t offset, int whence);

    ReadableSpan m_span;
    AVFormatContext* m_ctx = nullptr;
    AVIOContext* m_io = nullptr;  // only while the span is shorter than the file
    HANDLE m_file = INVALID_HANDLE_VALUE;
    int64_t m_position = 0;
};
