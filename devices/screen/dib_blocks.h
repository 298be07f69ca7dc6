// Sample memory made of DIB sections of the captured area's size, each selected
// into a memory DC of its own, so that the screen is grabbed straight into the
// media sample that goes out. Each DIB has a row or two more at its top, which
// bottom-up lie after the picture in memory: a receiver that reads the picture where
// it lies (as FFmpeg reads packets, with 64 bytes of room after them) reads no
// further than the block. The DC draws in the picture's coordinates.
#pragma once

#include "devices/dshow/capture_source.h"

#include <vector>

class CDibBlocks final : public SampleMemory {
public:
    CDibBlocks(int width, int height) : width_(width), height_(height) {}
    ~CDibBlocks() override;
    CDibBlocks(const CDibBlocks&) = delete;
    CDibBlocks& operator=(const CDibBlocks&) = delete;

    // A bottom-up 32-bit DIB's bits, the picture's bottom row first; null unless
    // `bytes` is one picture of the area.
    BYTE* NewBlock(long bytes) override;
    void FreeBlock(BYTE* block) override;
    // The memory DC that holds `block`'s DIB; null when it is none of these. Any thread.
    HDC DcOf(const BYTE* block);

private:
    struct Block {
        BYTE* bits;
        HBITMAP bitmap;
        HDC dc;
        HGDIOBJ old;
    };
    static void Delete(const Block& block);
    int RoomRows() const;

    int width_, height_;
    SRWLOCK lock_ = SRWLOCK_INIT;
    std::vector<Block> blocks_;
};
