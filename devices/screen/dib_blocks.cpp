/*
 * Hands out sample buffers that are 32-bit DIB sections, each selected into its own memory DC, and
 * finds a buffer's DC again from its bits pointer. NewBlock builds the bitmap and DC, shifts the
 * DC's origin past the spare rows and records the block under an exclusive SRW lock. FreeBlock
 * removes the block under that lock and destroys it after releasing it. DcOf searches under a
 * shared lock, and the destructor deletes whatever blocks are still recorded.
 */
#include "devices/screen/dib_blocks.h"

#include <algorithm>

namespace {

constexpr int kRoomBytes = 64;  // FFmpeg's AV_INPUT_BUFFER_PADDING_SIZE

}  // namespace

CDibBlocks::~CDibBlocks() {
    for (const Block& block : blocks_) Delete(block);
}

BYTE* CDibBlocks::NewBlock(long bytes) {
    // Only a request for exactly one picture is served: 1920x1080 asks for 8,294,400 bytes, and
    // any other size gets null.
    if (bytes != long(width_) * height_ * 4) return nullptr;
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width_;
    // A positive height makes the DIB bottom-up, so the extra top rows come last in memory, after
    // every picture row that the returned bits pointer starts.
    info.bmiHeader.biHeight = height_ + RoomRows();  // bottom-up, as the frames go out
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    Block block{nullptr, CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0),
                CreateCompatibleDC(nullptr), nullptr};
    block.bits = static_cast<BYTE*>(bits);
    // Delete checks each handle on its own, so it can release a half-made block in which only some
    // steps succeeded.
    if (!block.bitmap || !block.dc || !block.bits) {
        Delete(block);
        return nullptr;
    }
    block.old = SelectObject(block.dc, block.bitmap);
    // With the origin at y = RoomRows, drawing at picture row 0 lands just below the spare rows,
    // so they are never drawn on.
    SetViewportOrgEx(block.dc, 0, RoomRows(), nullptr);  // the room stays above the picture
    AcquireSRWLockExclusive(&lock_);
    blocks_.push_back(block);
    ReleaseSRWLockExclusive(&lock_);
    return block.bits;
}

void CDibBlocks::FreeBlock(BYTE* bits) {
    AcquireSRWLockExclusive(&lock_);
    auto it = std::find_if(blocks_.begin(), blocks_.end(), [&](const Block& b) { return b.bits == bits; });
    Block block{};
    if (it != blocks_.end()) {
        block = *it;
        blocks_.erase(it);
    }
    ReleaseSRWLockExclusive(&lock_);
    // The GDI objects are destroyed outside the lock; a pointer that matches no block leaves
    // Delete uncalled.
    if (block.bits) Delete(block);
}

HDC CDibBlocks::DcOf(const BYTE* bits) {
    AcquireSRWLockShared(&lock_);
    HDC dc = nullptr;
    for (const Block& block : blocks_)
        if (block.bits == bits) dc = block.dc;
    ReleaseSRWLockShared(&lock_);
    return dc;
}

void CDibBlocks::Delete(const Block& block) {
    if (block.dc) {
        // The original bitmap is selected back first, so the DIB is no longer selected into any DC
        // when DeleteObject runs.
        if (block.old) SelectObject(block.dc, block.old);
        DeleteDC(block.dc);
    }
    if (block.bitmap) DeleteObject(block.bitmap);
}

// Rounds up to whole rows: at width 10 a row is 40 bytes, and (64 + 39) / 40 = 2 rows, which is 80
// bytes of room.
int CDibBlocks::RoomRows() const { return (kRoomBytes + width_ * 4 - 1) / (width_ * 4); }
