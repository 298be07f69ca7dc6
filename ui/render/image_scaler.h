// Scaling a skin image to a window's DPI with a filter: averages over the area
// each new pixel covers when the image shrinks, interpolates linearly between
// pixel centres when it grows; never by repeating or dropping pixels.
#pragma once

#include <windows.h>

#include "ui/core/dpi_scale.h"

namespace DuiLib {

// Scales part (a rectangle of the source's pixels, fractions allowed) of a
// premultiplied 32-bit top-down image of width x height to outWidth x
// outHeight pixels written to out (premultiplied, top-down). Only the part's
// pixels are read, so a cell of an image of stacked cells takes nothing from
// its neighbours.
void ScaleImagePart(const BYTE* bits, int width, int height, const UiRectF& part, BYTE* out, int outWidth,
                    int outHeight);

}  // namespace DuiLib
