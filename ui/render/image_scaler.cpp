// A separable filter: one pass across each row, one down each column.
#include "ui/render/image_scaler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace DuiLib {

namespace {

// The source pixels one output pixel is made of, with their weights (summing to 1).
struct Tap {
    int first = 0;
    std::vector<float> weights;
};

// The taps of every output pixel along one axis: source span [from, to) onto
// count pixels; source pixels outside [lo, hi] are never read.
std::vector<Tap> AxisTaps(double from, double to, int count, int lo, int hi) {
    std::vector<Tap> taps(static_cast<size_t>(count));
    const double step = (to - from) / count;
    for (int i = 0; i < count; ++i) {
        Tap& tap = taps[static_cast<size_t>(i)];
        if (step >= 1.0) {  // shrinking: the area the pixel covers
            const double start = from + i * step, end = start + step;
            const int k0 = std::clamp(static_cast<int>(std::floor(start)), lo, hi);
            const int k1 = std::clamp(static_cast<int>(std::ceil(end)) - 1, lo, hi);
            tap.first = k0;
            double total = 0;
            for (int k = k0; k <= k1; ++k) {
                const double cover = std::min<double>(end, k + 1) - std::max<double>(start, k);
                tap.weights.push_back(static_cast<float>(std::max(0.0, cover)));
                total += std::max(0.0, cover);
            }
            if (total <= 0) {
                tap.weights.assign(1, 1.0f);
                continue;
            }
            for (float& w : tap.weights) w = static_cast<float>(w / total);
        } else {  // growing: between the two nearest pixel centres
            const double at = from + (i + 0.5) * step - 0.5;
            const int k = static_cast<int>(std::floor(at));
            const float t = static_cast<float>(at - k);
            const int a = std::clamp(k, lo, hi), b = std::clamp(k + 1, lo, hi);
            tap.first = a;
            if (b == a)
                tap.weights = {1.0f};
            else
                tap.weights = {1.0f - t, t};
        }
    }
    return taps;
}

BYTE ToByte(float v) { return static_cast<BYTE>(std::clamp(static_cast<int>(v + 0.5f), 0, 255)); }

}  // namespace

void ScaleImagePart(const BYTE* bits, int width, int height, const UiRectF& part, BYTE* out, int outWidth,
                    int outHeight) {
    if (!bits || !out || width <= 0 || height <= 0 || outWidth <= 0 || outHeight <= 0) return;
    const int x0 = std::clamp(static_cast<int>(std::floor(part.left)), 0, width - 1);
    const int x1 = std::clamp(static_cast<int>(std::ceil(part.right)) - 1, x0, width - 1);
    const int y0 = std::clamp(static_cast<int>(std::floor(part.top)), 0, height - 1);
    const int y1 = std::clamp(static_cast<int>(std::ceil(part.bottom)) - 1, y0, height - 1);
    const std::vector<Tap> across = AxisTaps(part.left, part.right, outWidth, x0, x1);
    const std::vector<Tap> down = AxisTaps(part.top, part.bottom, outHeight, y0, y1);

    // Across every source row of the part first.
    const int rows = y1 - y0 + 1;
    std::vector<float> wide(static_cast<size_t>(rows) * outWidth * 4, 0.0f);
    for (int y = 0; y < rows; ++y) {
        const BYTE* src = bits + static_cast<size_t>(y0 + y) * width * 4;
        float* dst = wide.data() + static_cast<size_t>(y) * outWidth * 4;
        for (int x = 0; x < outWidth; ++x) {
            const Tap& tap = across[static_cast<size_t>(x)];
            float px[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const BYTE* s = src + static_cast<size_t>(tap.first + static_cast<int>(k)) * 4;
                for (int c = 0; c < 4; ++c) px[c] += s[c] * tap.weights[k];
            }
            for (int c = 0; c < 4; ++c) dst[x * 4 + c] = px[c];
        }
    }
    // Then down each column.
    for (int y = 0; y < outHeight; ++y) {
        const Tap& tap = down[static_cast<size_t>(y)];
        BYTE* dst = out + static_cast<size_t>(y) * outWidth * 4;
        for (int x = 0; x < outWidth; ++x) {
            float px[4] = {0, 0, 0, 0};
            for (size_t k = 0; k < tap.weights.size(); ++k) {
                const float* s =
                    wide.data() + (static_cast<size_t>(tap.first - y0 + static_cast<int>(k)) * outWidth + x) * 4;
                for (int c = 0; c < 4; ++c) px[c] += s[c] * tap.weights[k];
            }
            // Premultiplied: no colour above its alpha.
            const BYTE a = ToByte(px[3]);
            for (int c = 0; c < 3; ++c) dst[x * 4 + c] = std::min(ToByte(px[c]), a);
            dst[x * 4 + 3] = a;
        }
    }
}

}  // namespace DuiLib
