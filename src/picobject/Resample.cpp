#include "picobject/Resample.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <thread>
#include <vector>

#include "picobject/Bands.h"
#include "picobject/Depth.h"

namespace picobject {
namespace {

// Weights are fixed point with 14 fraction bits: 255 * 16384 * (sum of |weights| < 1.2) stays
// far inside an int32 accumulator, and a weight of 1/4000 (a large shrink) still has 4 steps.
constexpr int kFractionBits = 14;
constexpr int kOne = 1 << kFractionBits;

// For each target position: the first source position and `taps` weights (zero-padded, so that
// every position has the same count and the inner loops have a fixed length).
struct Filter {
    int taps = 0;
    std::vector<int> first;
    std::vector<std::int32_t> weights;  // taps per target position
};

double CatmullRom(double x) {
    x = std::abs(x);
    if (x < 1) return 1.5 * x * x * x - 2.5 * x * x + 1;
    if (x < 2) return -0.5 * x * x * x + 2.5 * x * x - 4 * x + 2;
    return 0;
}

// Shrinking: the exact share of each source pixel in the target pixel's area (a box of
// `scale` source pixels). Enlarging: Catmull-Rom at the target pixel's centre, edges repeated.
Filter MakeFilter(int from, int to) {
    const double scale = static_cast<double>(from) / to;
    std::vector<std::vector<std::pair<int, double>>> spans(static_cast<std::size_t>(to));
    for (int i = 0; i < to; ++i) {
        auto& span = spans[static_cast<std::size_t>(i)];
        if (to < from) {
            const double begin = i * scale, end = (i + 1) * scale;
            for (int j = static_cast<int>(begin); j < from && j < end; ++j) {
                const double share = std::min<double>(j + 1, end) - std::max<double>(j, begin);
                if (share > 0) span.emplace_back(j, share);
            }
        } else {
            const double centre = (i + 0.5) * scale - 0.5;
            const int base = static_cast<int>(std::floor(centre));
            for (int j = base - 1; j <= base + 2; ++j) {
                const int at = std::clamp(j, 0, from - 1);
                const double w = CatmullRom(centre - j);
                if (!span.empty() && span.back().first == at) span.back().second += w;
                else span.emplace_back(at, w);
            }
        }
    }
    Filter f;
    for (const auto& span : spans) f.taps = std::max(f.taps, span.back().first - span.front().first + 1);
    f.first.resize(static_cast<std::size_t>(to));
    f.weights.assign(static_cast<std::size_t>(to) * f.taps, 0);
    for (int i = 0; i < to; ++i) {
        const auto& span = spans[static_cast<std::size_t>(i)];
        const int first = std::min(span.front().first, from - f.taps);
        f.first[static_cast<std::size_t>(i)] = first;
        double total = 0;
        for (const auto& [j, w] : span) total += w;
        std::int32_t* w = &f.weights[static_cast<std::size_t>(i) * f.taps];
        int sum = 0, largest = 0;
        for (const auto& [j, share] : span) {
            const int k = j - first;
            w[k] = static_cast<std::int32_t>(std::lround(share / total * kOne));
            sum += w[k];
            if (std::abs(w[k]) > std::abs(w[largest])) largest = k;
        }
        w[largest] += kOne - sum;  // weights sum to exactly one: a flat colour stays flat
    }
    return f;
}

inline std::uint8_t Clamp(std::int32_t acc) {
    return static_cast<std::uint8_t>(std::clamp(acc >> kFractionBits, 0, 255));
}

template <int Channels, int Taps>
void HorizontalRows(const Image& src, Image& dst, const Filter& f, int y0, int y1) {
    const int taps = Taps > 0 ? Taps : f.taps;
    for (int y = y0; y < y1; ++y) {
        const std::uint8_t* s = src.row(y);
        std::uint8_t* d = dst.row(y);
        for (int x = 0; x < dst.width; ++x) {
            const std::uint8_t* p = s + static_cast<std::ptrdiff_t>(f.first[x]) * Channels;
            const std::int32_t* w = &f.weights[static_cast<std::size_t>(x) * taps];
            std::int32_t acc[Channels];
            for (int c = 0; c < Channels; ++c) acc[c] = kOne / 2;
            for (int k = 0; k < taps; ++k)
                for (int c = 0; c < Channels; ++c) acc[c] += w[k] * p[k * Channels + c];
            for (int c = 0; c < Channels; ++c) d[x * Channels + c] = Clamp(acc[c]);
        }
    }
}

template <int Channels>
void Horizontal(const Image& src, Image& dst, const Filter& f, int y0, int y1) {
    // The common tap counts get loops the compiler can unroll completely.
    switch (f.taps) {
        case 2: HorizontalRows<Channels, 2>(src, dst, f, y0, y1); break;
        case 3: HorizontalRows<Channels, 3>(src, dst, f, y0, y1); break;
        case 4: HorizontalRows<Channels, 4>(src, dst, f, y0, y1); break;
        case 5: HorizontalRows<Channels, 5>(src, dst, f, y0, y1); break;
        default: HorizontalRows<Channels, 0>(src, dst, f, y0, y1); break;
    }
}

void Vertical(const Image& src, Image& dst, const Filter& f, int y0, int y1) {
    const int bytes = dst.width * (dst.bits / 8);
    std::vector<std::int32_t> acc(static_cast<std::size_t>(bytes));
    for (int y = y0; y < y1; ++y) {
        std::fill(acc.begin(), acc.end(), kOne / 2);
        const std::int32_t* w = &f.weights[static_cast<std::size_t>(y) * f.taps];
        for (int k = 0; k < f.taps; ++k) {
            if (w[k] == 0) continue;
            const std::uint8_t* s = src.row(f.first[y] + k);
            const std::int32_t wk = w[k];
            for (int i = 0; i < bytes; ++i) acc[i] += wk * s[i];
        }
        std::uint8_t* d = dst.row(y);
        for (int i = 0; i < bytes; ++i) d[i] = Clamp(acc[i]);
    }
}

// 24 or 32-bit pictures: rows first, then columns, into a new picture.
Image StretchColour(const Image& image, int width, int height, unsigned threads) {
    Image wide, tall;
    const Image* rows = &image;
    if (width != image.width) {
        const Filter f = MakeFilter(image.width, width);
        wide.Allocate(width, image.height, image.bits);
        ForBands(image.height, threads, [&](int y0, int y1) {
            if (image.bits == 24) Horizontal<3>(image, wide, f, y0, y1);
            else Horizontal<4>(image, wide, f, y0, y1);
        });
        rows = &wide;
    }
    if (height != image.height) {
        const Filter f = MakeFilter(image.height, height);
        tall.Allocate(width, height, image.bits);
        ForBands(height, threads, [&](int y0, int y1) { Vertical(*rows, tall, f, y0, y1); });
    } else {
        tall = std::move(wide);
    }
    tall.source = image.source;
    tall.iccProfile = image.iccProfile;
    return tall;
}

bool Allowed(int width, int height) {
    return static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height) <= Image::kMaxPixels;
}

}  // namespace

Image Stretched(const Image& image, int width, int height, unsigned threads) {
    // The target and the row-stretched picture in between must both be allowed sizes.
    if (image.empty() || width <= 0 || height <= 0 || !Allowed(width, height) || !Allowed(width, image.height))
        return {};
    if (width == image.width && height == image.height) return image;
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    if (image.bits == 24 || image.bits == 32) return StretchColour(image, width, height, threads);
    Image colour = image;
    ChangeDepth(colour, 24, PaletteMethod::MedianCut);
    Image result = StretchColour(colour, width, height, threads);
    if (image.bits == 16) ChangeDepth(result, 16, PaletteMethod::MedianCut);
    return result;
}

bool Stretch(Image& image, int width, int height, unsigned threads) {
    if (width == image.width && height == image.height && !image.empty()) return true;
    Image result = Stretched(image, width, height, threads);
    if (result.empty()) return false;
    image = std::move(result);
    return true;
}

}  // namespace picobject
