// The allocator over a source's own memory, as a pin and its receiver use it: the
// source's blocks handed out with the last one returned first, a wait for a free
// sample that a stop ends, and blocks that stay until their samples come back.
#include "devices/dshow/source_allocator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>

namespace {

class CountedMemory final : public SampleMemory {
public:
    BYTE* NewBlock(long bytes) override {
        if (bytes > kMostBytes) return nullptr;  // as a source out of memory
        auto* block = static_cast<BYTE*>(VirtualAlloc(nullptr, size_t(bytes), MEM_COMMIT, PAGE_READWRITE));
        if (block) live.insert(block);
        return block;
    }
    void FreeBlock(BYTE* block) override {
        live.erase(block);
        VirtualFree(block, 0, MEM_RELEASE);
    }
    static constexpr long kMostBytes = 1 << 20;
    std::set<BYTE*> live;
};

struct Allocator {
    std::shared_ptr<CountedMemory> memory = std::make_shared<CountedMemory>();
    ComPtr<IMemAllocator> allocator;

    explicit Allocator(long buffers) {
        EXPECT_EQ(CreateSourceAllocator(memory, &allocator), S_OK);
        ALLOCATOR_PROPERTIES want{buffers, 64 * 1024, 16, 0}, got{};
        EXPECT_EQ(allocator->SetProperties(&want, &got), S_OK);
        EXPECT_EQ(got.cBuffers, buffers);
        EXPECT_EQ(got.cbBuffer, want.cbBuffer);
        EXPECT_EQ(allocator->Commit(), S_OK);
    }
    ComPtr<IMediaSample> Get(DWORD flags = 0, HRESULT expected = S_OK) {
        ComPtr<IMediaSample> sample;
        EXPECT_EQ(allocator->GetBuffer(&sample, nullptr, nullptr, flags), expected);
        return sample;
    }
};

BYTE* PointerOf(const ComPtr<IMediaSample>& sample) {
    BYTE* at = nullptr;
    sample->GetPointer(&at);
    return at;
}

TEST(SourceAllocator, SamplesAreTheSourcesBlocksMadeAsNeededTheLastReturnedFirst) {
    Allocator a(3);
    EXPECT_EQ(a.memory->live.size(), 1u);  // the first at once, so that a source short of memory fails to commit
    ComPtr<IMediaSample> first = a.Get(), second = a.Get();
    EXPECT_EQ(a.memory->live.size(), 2u);
    EXPECT_TRUE(a.memory->live.count(PointerOf(first)));
    EXPECT_TRUE(a.memory->live.count(PointerOf(second)));
    EXPECT_NE(PointerOf(first), PointerOf(second));
    BYTE* returned = PointerOf(second);
    second.Reset();
    EXPECT_EQ(PointerOf(a.Get()), returned);
    // A sample handed out again carries nothing of its last use.
    REFERENCE_TIME start = 10, stop = 20;
    first->SetTime(&start, &stop);
    first->SetSyncPoint(TRUE);
    first->SetActualDataLength(100);
    returned = PointerOf(first);
    first.Reset();
    ComPtr<IMediaSample> again = a.Get();
    ASSERT_EQ(PointerOf(again), returned);
    EXPECT_EQ(again->GetTime(&start, &stop), VFW_E_SAMPLE_TIME_NOT_SET);
    EXPECT_EQ(again->IsSyncPoint(), S_FALSE);
    EXPECT_EQ(again->GetActualDataLength(), 0);
    // Never more blocks than the count set.
    ComPtr<IMediaSample> third = a.Get(), fourth = a.Get(), fifth = a.Get(AM_GBF_NOWAIT, VFW_E_TIMEOUT);
    EXPECT_EQ(a.memory->live.size(), 3u);
}

TEST(SourceAllocator, AWaitForASampleEndsWhenOneComesBackOrTheAllocatorIsDecommitted) {
    Allocator a(1);
    ComPtr<IMediaSample> held = a.Get();
    a.Get(AM_GBF_NOWAIT, VFW_E_TIMEOUT);
    for (bool decommit : {false, true}) {
        std::atomic<HRESULT> result{E_PENDING};
        std::atomic<bool> asking{false};
        std::thread waiter([&] {
            ComPtr<IMediaSample> sample;
            asking = true;
            result = a.allocator->GetBuffer(&sample, nullptr, nullptr, 0);
        });
        while (!asking) SwitchToThread();
        EXPECT_EQ(result.load(), E_PENDING) << "a sample while none was free";
        if (decommit)
            a.allocator->Decommit();
        else
            held.Reset();
        waiter.join();
        EXPECT_EQ(result.load(), decommit ? VFW_E_NOT_COMMITTED : S_OK);
        if (!decommit) held = a.Get();
    }
    a.Get(0, VFW_E_NOT_COMMITTED);
}

TEST(SourceAllocator, BlocksStayUntilTheirSamplesComeBackAfterADecommit) {
    Allocator a(2);
    ComPtr<IMediaSample> held = a.Get();
    BYTE* block = PointerOf(held);
    memset(block, 1, 64 * 1024);  // still the receiver's to read
    ComPtr<IMediaSample> other = a.Get();
    other.Reset();  // made and back
    EXPECT_EQ(a.allocator->Decommit(), S_OK);
    EXPECT_EQ(a.memory->live.size(), 2u);
    EXPECT_EQ(block[64 * 1024 - 1], 1);
    held.Reset();
    EXPECT_TRUE(a.memory->live.empty());
    // Committed again, it makes its blocks anew.
    EXPECT_EQ(a.allocator->Commit(), S_OK);
    held = a.Get();
    EXPECT_EQ(a.memory->live.size(), 1u);
    held = a.Get();
    EXPECT_EQ(a.memory->live.size(), 2u);
    held.Reset();
    a.allocator.Reset();  // the last reference frees them
    EXPECT_TRUE(a.memory->live.empty());
}

TEST(SourceAllocator, RefusesWhatItsMemoryCannotGive) {
    ComPtr<IMemAllocator> allocator;
    ASSERT_EQ(CreateSourceAllocator(std::make_shared<CountedMemory>(), &allocator), S_OK);
    ALLOCATOR_PROPERTIES got{};
    for (ALLOCATOR_PROPERTIES want : {ALLOCATOR_PROPERTIES{2, 4096, 1, 16}, ALLOCATOR_PROPERTIES{2, 4096, 8192, 0},
                                      ALLOCATOR_PROPERTIES{0, 4096, 1, 0}, ALLOCATOR_PROPERTIES{2, 4096, 3, 0}})
        EXPECT_EQ(allocator->SetProperties(&want, &got), E_INVALIDARG) << want.cbAlign << " " << want.cbPrefix;
    EXPECT_EQ(allocator->Commit(), VFW_E_SIZENOTSET);
    // A block the source cannot make fails the commit, not a later sample.
    ALLOCATOR_PROPERTIES tooLarge{2, CountedMemory::kMostBytes + 1, 1, 0};
    ASSERT_EQ(allocator->SetProperties(&tooLarge, &got), S_OK);
    EXPECT_EQ(allocator->Commit(), E_OUTOFMEMORY);
}

}  // namespace
