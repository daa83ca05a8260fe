#pragma once
// Pieces the pixel operations share (internal to the library).
#include <cstdint>
#include <utility>
#include <vector>

#include "picobject/Image.h"

namespace picobject {

// A 5-bit channel of a 16-bit pixel at 8 bits, rounded: every part of the library widens alike.
constexpr std::uint8_t Widen5(unsigned v) { return static_cast<std::uint8_t>((v * 255 + 15) / 31); }

// Index of a 1 or 4-bit row, most significant bits first.
inline int GetPackedIndex(const std::uint8_t* row, int x, int bits) {
    if (bits == 1) return (row[x >> 3] >> (7 - (x & 7))) & 0x01;
    return (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F;
}

inline void SetPackedIndex(std::uint8_t* row, int x, int bits, int value) {
    const int shift = bits == 1 ? 7 - (x & 7) : ((x & 1) ? 0 : 4);
    const int mask = bits == 1 ? 0x01 : 0x0F;
    std::uint8_t& byte = row[bits == 1 ? x >> 3 : x >> 1];
    byte = static_cast<std::uint8_t>((byte & ~(mask << shift)) | ((value & mask) << shift));
}

// A picture with everything of `image` (palette, transparency, format) but its pixels, ready
// for Allocate: what an operation that builds new pixels carries over.
inline Image WithoutPixels(Image& image) {
    PixelBytes pixels = std::move(image.pixels);
    Image copy = image;
    image.pixels = std::move(pixels);
    copy.pixels.clear();
    return copy;
}

}  // namespace picobject
