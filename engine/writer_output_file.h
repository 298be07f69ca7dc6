// The output file of the writer: the one door every encoded packet goes through. It
// holds the container (FFmpeg's format context) with its lock, the file under the
// writer's own handle, the header an MP4 holds back while a stream has no packet, and
// the thread that puts the file on the disk twice a second.
//
// Threads and locks: created, opened and closed by the writer under its file lock held
// exclusively; packets come from the encoding capture threads and the flush from the
// flush thread under it held shared. The output lock (m_outMutex) makes every write
// into the muxer one at a time; while it is held no lock is taken but the logger's.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/ffmpeg_api.h"
#include "engine/os_record.h"
#include "engine/recording_finish.h"
#include "engine/writer_failure.h"
#include "engine/writer_flush_thread.h"
#include "engine/writer_packet_sink.h"
#include "engine/writer_record_file.h"

// Adds a stream for an opened encoder with time base 1/timebase and the encoder's
// parameters. false when no stream could be added.
bool cnStream(AVFormatContext* oc, AVStream** stream, const AVCodecContext* ctx, int timebase);
// Closes the context's file, if any, and frees the context.
void oCtRele(AVFormatContext** oc);

class COutputFile : public CPacketSink {
public:
    // How long after a file's first packet an MP4 waits for every stream to have one
    // before its header goes to the disk without them.
    static constexpr ULONGLONG kStreamWaitMs = 500;

    // owner: told the size of every packet written. failed: told the first write that
    // failed (the file takes nothing more), under the output lock.
    COutputFile(osRecord* owner, std::function<void(WriteFailure)> failed);
    ~COutputFile() override;
    COutputFile(const COutputFile&) = delete;
    COutputFile& operator=(const COutputFile&) = delete;

    // --- Under the writer's file lock held exclusively ---
    // The container for path (chosen by its extension); false (logged) when there is none.
    bool Create(const std::wstring& path);
    // The container, for the encoders to add their streams to; null before Create.
    AVFormatContext* Context() { return m_oc; }
    // The video stream's index, time base and frame rate: a fragment's last picture
    // lasts one frame. Index -1: the file has none.
    void SetVideoStream(int index, AVRational timeBase, int frameRate);
    // Makes the file (and its folder) and writes the header; with sync the header
    // waits for the disk. false with *failure set when the file cannot take it.
    bool Open(bool sync, WriteFailure* failure);
    bool HeaderWritten() const { return m_headerWritten; }
    // The file exists on the disk (it was made, whatever happened after).
    bool FileMade() const { return m_file.IsOpen(); }
    // The first failure of the file layer (kept after Close); kNone when none.
    WriteFailure FileFailure() const { return m_file.Failure(); }
    // The trailer after the encoders' last packets; its failures go to `failed`.
    void WriteTrailer();
    // Packets the muxer took since Open.
    PacketCounts Written() const { return m_written; }
    // Frees the container and closes the file; with keepHandle what was written is
    // handed to Windows and the handle returned (the wait for the disk comes later).
    HANDLE Close(bool keepHandle);

    // --- The flush ---
    // Calls tick from a thread of the file's own every CRecordFile::kFlushPeriodMs.
    void StartFlushing(std::function<void()> tick) {
        m_flushThread.Start(std::move(tick), CRecordFile::kFlushPeriodMs);
    }
    void StopFlushing() { m_flushThread.Stop(); }
    // What the muxer holds goes into the file (under the output lock); the handle to
    // wait on for the disk and what identifies this opening are returned. false when
    // no file is open. Under the writer's file lock held shared.
    bool Flush(HANDLE* sync, uint64_t* opening, std::wstring* path);
    void NoteSyncFailure(uint64_t opening, DWORD error) { m_file.NoteSyncFailure(opening, error); }

    // CPacketSink: any encoding thread, under the writer's file lock held shared.
    bool WritePacket(AVPacket* pkt) override;

private:
    bool MakeFile(bool sync, WriteFailure* failure);
    bool WriteHeader(bool sync, WriteFailure* failure);
    void PutHeldPacketsOut();
    void NoteFailure(WriteFailure failure);

    osRecord* m_owner;
    std::function<void(WriteFailure)> m_failed;
    std::wstring m_path;
    AVFormatContext* m_oc = nullptr;
    CRecordFile m_file;
    bool m_headerWritten = false;
    int m_videoIndex = -1;
    AVRational m_videoTimeBase{0, 1};
    int m_frameRate = 0;

    std::mutex m_outMutex;           // every write into the muxer
    std::vector<int64_t> m_lastDts;  // per stream, for strictly increasing timestamps
    PacketCounts m_written;          // packets the muxer took
    // The periodic flush's view of the muxer, under the output lock.
    bool m_headerHeld = false;         // an MP4 whose header waits for every stream
    ULONGLONG m_firstPacketTick = 0;   // when this file's first packet went to the muxer
    bool m_packetsSinceFlush = false;  // since the last periodic flush
    bool m_muxerHoldsPackets = false;  // written to the muxer since it last put all out
    std::vector<bool> m_startedLate;   // per stream: it had no packet when the header went out
    CWriterFlushThread m_flushThread;
};
