// What a capture pin needs from the thing it captures, and what the pin's
// streaming thread offers that thing in return.
#pragma once

#include "devices/dshow/dshow_api.h"

#include <functional>
#include <memory>
#include <vector>

// Writes one sample into `buffer` (`room` bytes) and returns the bytes written; 0
// when there is nothing to send (the stream then ends).
using FillSample = std::function<long(BYTE* buffer, long room)>;

// Offered to CaptureSource::Stream on the pin's streaming thread.
class SampleSink {
public:
    // The stream clock: the graph's reference clock minus the start time given to
    // Run, in 100 ns units. Negative until the start time is reached.
    virtual REFERENCE_TIME Now() = 0;
    // Blocks until Now() reaches `time`; false as soon as the stream must end
    // (the filter paused or stopped).
    virtual bool WaitUntil(REFERENCE_TIME time) = 0;
    // Copies `size` bytes into a media sample stamped [start, stop) and sends it
    // downstream. false when the stream must end (stopping, or refused).
    virtual bool Deliver(const BYTE* data, long size, REFERENCE_TIME start, REFERENCE_TIME stop) = 0;
    // The most bytes one Deliver takes: the negotiated buffer size.
    virtual long MaxBlockSize() const = 0;
    // Lets `fill` write the next media sample in place, then sends it as Deliver
    // does. This one fills a block of its own and hands it to Deliver.
    virtual bool DeliverFilled(const FillSample& fill, REFERENCE_TIME start, REFERENCE_TIME stop) {
        std::vector<BYTE> block(static_cast<size_t>(MaxBlockSize()));
        const long size = fill(block.data(), MaxBlockSize());
        return size > 0 && Deliver(block.data(), size, start, stop);
    }

protected:
    ~SampleSink() = default;
};

// Memory a source makes for the pin's media samples, so that it can render into
// them (CaptureSource::OwnSampleMemory). Called on the graph's threads.
class SampleMemory {
public:
    virtual ~SampleMemory() = default;
    // A block of `bytes`, aligned to a page; null when none can be made.
    virtual BYTE* NewBlock(long bytes) = 0;
    virtual void FreeBlock(BYTE* block) = 0;
};

// One stream of one format. Format calls come on the graph's threads, under the
// filter's lock; Stream runs on the streaming thread while the filter runs.
class CaptureSource {
public:
    virtual ~CaptureSource() = default;

    // The format delivered now; fills an empty record (format block CoTaskMemAlloc'ed).
    virtual bool GetFormat(AM_MEDIA_TYPE& type) const = 0;
    // The one capability record: VIDEO_STREAM_CONFIG_CAPS or AUDIO_STREAM_CONFIG_CAPS.
    virtual int CapsSize() const = 0;
    virtual void GetCaps(BYTE* caps) const = 0;
    // S_OK when the type can be delivered.
    virtual HRESULT CheckFormat(const AM_MEDIA_TYPE& type) const = 0;
    // Adopts a type that CheckFormat accepted.
    virtual void SetFormat(const AM_MEDIA_TYPE& type) = 0;
    // Buffer count and size for the sample allocator.
    virtual ALLOCATOR_PROPERTIES BufferNeeds() const = 0;
    // The memory the samples should be made of; null: any memory will do.
    virtual std::shared_ptr<SampleMemory> OwnSampleMemory() { return nullptr; }

    // Delivers samples until a sink call returns false. Called again at every Run.
    virtual void Stream(SampleSink& sink) = 0;
};
