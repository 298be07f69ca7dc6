// Which set of a skin image a window draws, and bringing it to the window's scale.
#include "ui/render/image_sets.h"

#include <algorithm>

#include "ui/render/image_decoder.h"
#include "ui/render/image_scaler.h"
#include "ui/resources/skin_source.h"

namespace DuiLib {

std::wstring ImageSetFile(const std::wstring& name, int setDpi) {
    if (setDpi == CDpiScale::kLayoutDpi) return name;
    const wchar_t* suffix = setDpi == 144 ? L"@1.5x" : L"@2x";
    const size_t dot = name.find_last_of(L'.');
    const size_t slash = name.find_last_of(L"/\\");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return name + suffix;
    return name.substr(0, dot) + suffix + name.substr(dot);
}

// Sets not below dpi come first, in array order, followed by the lower ones in reverse array
// order.
std::vector<int> ImageSetPreference(int dpi) {
    std::vector<int> order;
    for (int set : kImageSetDpis)
        if (set >= dpi) order.push_back(set);
    for (auto it = std::rbegin(kImageSetDpis); it != std::rend(kImageSetDpis); ++it)
        if (*it < dpi) order.push_back(*it);
    return order;
}

TImageInfo* DecodeSkinFile(const std::wstring& file) {
    std::vector<unsigned char> bytes;
    // Null for an empty name or an unreadable file; otherwise the result comes from DecodeImage.
    if (file.empty() || !CSkinSource::Get().ReadFile(file, bytes)) return nullptr;
    return DecodeImage(bytes.data(), bytes.size());
}

TImageInfo* ScaleImageRecord(const TImageInfo& image, int setDpi, const CDpiScale& scale, const RECT* source) {
    if (!image.pBits || image.nX <= 0 || image.nY <= 0) return nullptr;
    const double setFactor = setDpi / static_cast<double>(CDpiScale::kLayoutDpi);
    // The part in layout units (the whole image when none is given), then in
    // the set's pixels and in the window's.
    const UiRectF units = source ? ToRectF(*source) : UiRectF{0, 0, image.nX / setFactor, image.nY / setFactor};
    const UiRectF from = {units.left * setFactor, units.top * setFactor, units.right * setFactor,
                          units.bottom * setFactor};
    // Edges are rounded one by one rather than the size, so parts that share an edge in layout
    // units also share it in window pixels.
    const RECT to = RoundRect(
        UiRectF{scale.Exact(units.left), scale.Exact(units.top), scale.Exact(units.right), scale.Exact(units.bottom)});
    const int width = to.right - to.left, height = to.bottom - to.top;
    BYTE* bits = nullptr;
    HBITMAP bitmap = width > 0 && height > 0 ? CreateDib32(width, height, &bits) : nullptr;
    if (!bitmap) return nullptr;
    ScaleImagePart(image.pBits, image.nX, image.nY, from, bits, width, height);
    GdiFlush();
    // The caller owns the new record; null comes back for an empty image or a part that rounds to
    // no pixels.
    auto* info = new TImageInfo;
    info->hBitmap = bitmap;
    info->pBits = bits;
    info->nX = width;
    info->nY = height;
    info->fScale = scale.Factor();
    info->bScaled = true;
    info->bAlpha = image.bAlpha;
    return info;
}

}  // namespace DuiLib
