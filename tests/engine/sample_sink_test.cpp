// The sink of a device's own graph, fed as the device feeds it: samples of the
// device's allocator, kept in order and timed on the graph's clock, dropped when the
// queue is full, and all handed back when the graph stops.
#include <gtest/gtest.h>

#include <vector>

#include "devices/dshow/source_allocator.h"
#include "engine/capture_sample_sink.h"

namespace {

class PlainMemory final : public SampleMemory {
public:
    BYTE* NewBlock(long bytes) override { return new BYTE[size_t(bytes)]; }
    void FreeBlock(BYTE* block) override { delete[] block; }
};

struct Feed {
    ComPtr<IMemAllocator> allocator;
    ComPtr<CSampleSink> sink;
    ComPtr<IMemInputPin> input;

    Feed(int queued, long buffers) {
        EXPECT_EQ(CreateSourceAllocator(std::make_shared<PlainMemory>(), &allocator), S_OK);
        ALLOCATOR_PROPERTIES want{buffers, 4096, 1, 0}, got{};
        EXPECT_EQ(allocator->SetProperties(&want, &got), S_OK);
        EXPECT_EQ(allocator->Commit(), S_OK);
        sink.Attach(CSampleSink::Create(DeviceKind::kVideo, queued));
        EXPECT_EQ(sink->InputPin()->QueryInterface(IID_PPV_ARGS(&input)), S_OK);
    }
    // A picture of the slot starting at `start` (stream time), as the device sends it.
    HRESULT Send(REFERENCE_TIME start) {
        ComPtr<IMediaSample> sample;
        if (allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT) != S_OK) return E_FAIL;
        REFERENCE_TIME stop = start + 400000;
        sample->SetTime(&start, &stop);
        sample->SetActualDataLength(4096);
        return input->Receive(sample.Get());
    }
    bool Free(int count) {  // the allocator has `count` samples to give
        std::vector<ComPtr<IMediaSample>> out(static_cast<size_t>(count));
        for (auto& sample : out)
            if (allocator->GetBuffer(&sample, nullptr, nullptr, AM_GBF_NOWAIT) != S_OK) return false;
        return true;
    }
};

TEST(SampleSink, KeepsSamplesInOrderOnTheGraphsClockAndDropsWhatFindsTheQueueFull) {
    Feed feed(2, 4);
    const REFERENCE_TIME runStart = 5000000;
    ASSERT_EQ(feed.sink->Run(runStart), S_OK);
    for (REFERENCE_TIME start : {400000, 800000, 1200000}) EXPECT_EQ(feed.Send(start), S_OK);
    EXPECT_EQ(feed.sink->Dropped(), 1);
    EXPECT_TRUE(feed.Free(2)) << "the dropped sample's buffer went back at once";
    for (REFERENCE_TIME start : {400000, 800000}) {
        IMediaSample* sample = nullptr;
        int64_t time = 0;
        ASSERT_TRUE(feed.sink->Take(0, &sample, &time));
        EXPECT_EQ(time, runStart + start);
        sample->Release();
    }
    IMediaSample* none = nullptr;
    int64_t time = 0;
    EXPECT_FALSE(feed.sink->Take(0, &none, &time));
}

TEST(SampleSink, AStopHandsEveryQueuedSampleBack) {
    Feed feed(4, 3);
    ASSERT_EQ(feed.sink->Run(0), S_OK);
    EXPECT_EQ(feed.Send(400000), S_OK);
    EXPECT_EQ(feed.Send(800000), S_OK);
    EXPECT_FALSE(feed.Free(3));
    ASSERT_EQ(feed.sink->Stop(), S_OK);
    EXPECT_TRUE(feed.Free(3));
    EXPECT_EQ(feed.Send(1200000), VFW_E_WRONG_STATE) << "a stopped sink takes nothing";
}

}  // namespace
