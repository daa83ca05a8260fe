#include "picobject/Transform.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#include "picobject/Bands.h"
#include "picobject/PictureParts.h"

namespace picobject {
namespace {

// Where target pixel (x, y) is taken from: sx = x0 + dxx * x + dxy * y, sy = y0 + dyx * x + dyy * y.
struct Mapping {
    int x0, dxx, dxy;
    int y0, dyx, dyy;
};

constexpr int kTile = 64;

// Whole-byte pixels, walked in tiles so that the column-wise reads of a quarter turn stay in cache;
// bands of tile rows go to threads of their own (the target's first touch included, which is
// much of the cost of a fresh picture).
template <int Bytes>
void RemapBytes(const Image& src, Image& dst, const Mapping& m) {
    const std::ptrdiff_t stride = static_cast<std::ptrdiff_t>(src.stride);
    const std::ptrdiff_t step = m.dxx * Bytes + m.dyx * stride;
    const int tileRows = (dst.height + kTile - 1) / kTile;
    ForBands(tileRows, 0, [&](int firstTileRow, int endTileRow) {
        const int bandEnd = std::min(dst.height, endTileRow * kTile);
        for (int ty = firstTileRow * kTile; ty < bandEnd; ty += kTile) {
            const int yEnd = std::min(bandEnd, ty + kTile);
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
    }, 1);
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

// Eight three-byte pixels (24 bytes) as three words, and written back in reverse pixel order.
struct EightPixels {
    std::uint64_t a, b, c;
};

inline EightPixels LoadEight(const std::uint8_t* p) {
    EightPixels e;
    std::memcpy(&e.a, p, 8);
    std::memcpy(&e.b, p + 8, 8);
    std::memcpy(&e.c, p + 16, 8);
    return e;
}

inline void StoreEightReversed(std::uint8_t* p, const EightPixels& e) {
    constexpr std::uint64_t m = 0xFFFFFF;
    const std::uint64_t p0 = e.a & m, p1 = (e.a >> 24) & m, p2 = ((e.a >> 48) | (e.b << 16)) & m,
                        p3 = (e.b >> 8) & m, p4 = (e.b >> 32) & m, p5 = ((e.b >> 56) | (e.c << 8)) & m,
                        p6 = (e.c >> 16) & m, p7 = e.c >> 40;
    const std::uint64_t a = p7 | (p6 << 24) | (p5 << 48), b = (p5 >> 16) | (p4 << 8) | (p3 << 32) | (p2 << 56),
                        c = (p2 >> 8) | (p1 << 16) | (p0 << 40);
    std::memcpy(p, &a, 8);
    std::memcpy(p + 8, &b, 8);
    std::memcpy(p + 16, &c, 8);
}

// Mirrors each row in place, swapping whole pixels from both ends inwards; three-byte pixels
// eight at a time as words, which keeps the loop near memory speed.
template <int Bytes>
void ReverseRows(Image& image) {
    const std::ptrdiff_t rowBytes = static_cast<std::ptrdiff_t>(image.width) * Bytes;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* left = image.row(y);
        std::uint8_t* right = left + rowBytes;  // just past the pixels not yet placed
        if constexpr (Bytes == 3) {
            for (; right - left >= 2 * 24; left += 24) {
                right -= 24;
                const EightPixels l = LoadEight(left), r = LoadEight(right);
                StoreEightReversed(left, r);
                StoreEightReversed(right, l);
            }
        }
        for (right -= Bytes; left < right; left += Bytes, right -= Bytes) {
            std::uint8_t held[Bytes];
            std::memcpy(held, left, Bytes);
            std::memcpy(left, right, Bytes);
            std::memcpy(right, held, Bytes);
        }
    }
}

// XORs `count` little-endian words of type Word at p with mask.
template <typename Word>
void FlipWords(std::uint8_t* p, int count, Word mask) {
    for (int i = 0; i < count; ++i, p += sizeof(Word)) {
        Word w;
        std::memcpy(&w, p, sizeof(Word));
        w = static_cast<Word>(w ^ mask);
        std::memcpy(p, &w, sizeof(Word));
    }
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
    switch (image.bits) {
        case 8: ReverseRows<1>(image); break;
        case 16: ReverseRows<2>(image); break;
        case 24: ReverseRows<3>(image); break;
        case 32: ReverseRows<4>(image); break;
        default: Remap(image, image.width, image.height, {image.width - 1, -1, 0, 0, 0, 1}); break;
    }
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
    // Whole words at a time; the count is held apart, since writes through byte pointers could
    // change it as far as the compiler knows, which would keep the loop from being vectorised.
    const int width = image.width;
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* p = image.row(y);
        switch (image.bits) {
            case 16: FlipWords<std::uint16_t>(p, width, 0x7FFF); break;
            case 24: FlipWords<std::uint8_t>(p, 3 * width, 0xFF); break;
            case 32: FlipWords<std::uint32_t>(p, width, 0x00FFFFFFu); break;
        }
    }
}

}  // namespace picobject
