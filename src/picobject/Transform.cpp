#include "picobject/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "picobject/PictureParts.h"

namespace picobject {
namespace {

// Where target pixel (x, y) is taken from: sx = x0 + dxx * x + dxy * y, sy = y0 + dyx * x + dyy * y.
struct Mapping {
    int x0, dxx, dxy;
    int y0, dyx, dyy;
};

// Whole-byte pixels, walked in tiles so that the column-wise reads of a quarter turn stay in cache.
template <int Bytes>
void RemapBytes(const Image& src, Image& dst, const Mapping& m) {
    constexpr int kTile = 64;
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(src.stride);
    const std::ptrdiff_t step = m.dxx * Bytes + m.dyx * stride;
    for (int ty = 0; ty < dst.height; ty += kTile) {
        const int yEnd = std::min(dst.height, ty + kTile);
        for (int tx = 0; tx < dst.width; tx += kTile) {
            const int xEnd = std::min(dst.width, tx + kTile);
            for (int y = ty; y < yEnd; ++y) {
                const int sx = m.x0 + m.dxx * tx + m.dxy * y;
                const int sy = m.y0 + m.dyx * tx + m.dyy * y;
                const std::uint8_t* s = src.row(sy) + static_cast<std::ptrdiff_t>(sx) * Bytes;
                std::uint8_t* d = dst.row(y) + static_cast<std::ptrdiff_t>(tx) * Bytes;
                for (int x = tx; x < xEnd; ++x, s += step, d += Bytes) std::memcpy(d, s, Bytes);
            }
        }
    }
}

void RemapIndexes(const Image& src, Image& dst, const Mapping& m) {
    for (int y = 0; y < dst.height; ++y) {
        std::uint8_t* d = dst.row(y);
        for (int x = 0; x < dst.width; ++x) {
            const int sx = m.x0 + m.dxx * x + m.dxy * y;
            const int sy = m.y0 + m.dyx * x + m.dyy * y;
            SetPackedIndex(d, x, dst.bits, GetPackedIndex(src.row(sy), sx, src.bits));
        }
    }
}

// Builds the moved picture in a new buffer and swaps it in; the source stays intact until then.
void Remap(Image& image, int width, int height, const Mapping& m) {
    Image moved = WithoutPixels(image);
    if (!moved.Allocate(width, height, image.bits)) return;
    switch (image.bits) {
        case 8: RemapBytes<1>(image, moved, m); break;
        case 16: RemapBytes<2>(image, moved, m); break;
        case 24: RemapBytes<3>(image, moved, m); break;
        case 32: RemapBytes<4>(image, moved, m); break;
        default: RemapIndexes(image, moved, m); break;
    }
    image = std::move(moved);
}

}  // namespace

bool Rotate(Image& image, int degrees) {
    if (image.empty()) return false;
    const int w = image.width, h = image.height;
    switch (degrees) {
        case 90: Remap(image, h, w, {0, 0, 1, h - 1, -1, 0}); return true;
        case 180: Remap(image, w, h, {w - 1, -1, 0, h - 1, 0, -1}); return true;
        case 270: Remap(image, h, w, {w - 1, 0, -1, 0, 1, 0}); return true;
        default: return false;
    }
}

void Reverse(Image& image) {
    if (image.empty()) return;
    Remap(image, image.width, image.height, {image.width - 1, -1, 0, 0, 0, 1});
}

void Invert(Image& image) {
    if (image.empty()) return;
    if (image.bits <= 8) {
        // Indexes past the end of a short palette read as black; their negative is white.
        image.palette.resize(std::size_t{1} << image.bits);
        for (Rgb& c : image.palette) c = {static_cast<std::uint8_t>(255 - c.r),
                                          static_cast<std::uint8_t>(255 - c.g),
                                          static_cast<std::uint8_t>(255 - c.b)};
        return;
    }
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* p = image.row(y);
        switch (image.bits) {
            case 16:
                for (int x = 0; x < image.width; ++x) p[2 * x] ^= 0xFF, p[2 * x + 1] ^= 0x7F;
                break;
            case 24:
                for (int i = 0; i < image.width * 3; ++i) p[i] ^= 0xFF;
                break;
            case 32:
                for (int x = 0; x < image.width; ++x) p[4 * x] ^= 0xFF, p[4 * x + 1] ^= 0xFF, p[4 * x + 2] ^= 0xFF;
                break;
        }
    }
}

}  // namespace picobject
