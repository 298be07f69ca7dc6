// The skin's images at several scales. An image "main/tile.png" is drawn at 1x;
// the skin may hold it drawn 1.5 and 2 times larger beside it, as
// "main/tile@1.5x.png" and "main/tile@2x.png". A window takes the set nearest at
// or above its scale (the largest one above 2x) and brings that to its scale
// with the filtered scaler when they differ.
#pragma once

#include <string>
#include <vector>

#include "ui/base/ui_defs.h"
#include "ui/core/dpi_scale.h"

namespace DuiLib {

// The DPIs the skin's sets are drawn for: 96 (1x), 144 (1.5x), 192 (2x).
constexpr int kImageSetDpis[] = {96, 144, 192};

// The file of a set: the name itself for 96, "name@1.5x.ext" for 144, "name@2x.ext" for 192.
std::wstring ImageSetFile(const std::wstring& name, int setDpi);
// The sets in the order a window at dpi takes them.
std::vector<int> ImageSetPreference(int dpi);

// Decodes a skin file; null when it is missing or not an image (not logged:
// sets other than 1x are optional).
TImageInfo* DecodeSkinFile(const std::wstring& file);
// A new record (caller owns) of image, drawn for setDpi, brought to scale: the
// whole image, or only its part source (layout units) when given.
TImageInfo* ScaleImageRecord(const TImageInfo& image, int setDpi, const CDpiScale& scale, const RECT* source = nullptr);

}  // namespace DuiLib
