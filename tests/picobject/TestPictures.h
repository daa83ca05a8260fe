#pragma once
// Small pictures built pixel by pixel, for the tests of the pixel operations.
#include <cstdint>
#include <vector>

#include "picobject/Image.h"
#include "picobject/PictureParts.h"

namespace picobject::test {

// Colour of a pixel as r, g, b whatever the depth (16 bits: the 5-bit values themselves).
inline Rgb ColourAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.row(y);
    switch (image.bits) {
        case 1:
        case 4:
        case 8: {
            const int i = image.bits == 8 ? p[x] : GetPackedIndex(p, x, image.bits);
            return i < static_cast<int>(image.palette.size()) ? image.palette[i] : Rgb{};
        }
        case 16: {
            const int v = p[2 * x] | (p[2 * x + 1] << 8);
            return {static_cast<std::uint8_t>((v >> 10) & 31), static_cast<std::uint8_t>((v >> 5) & 31),
                    static_cast<std::uint8_t>(v & 31)};
        }
        default: {
            const int n = image.bits / 8;
            return {p[n * x + 2], p[n * x + 1], p[n * x]};
        }
    }
}

// Raw pixel value (index, 16-bit word, or B,G,R[,A] packed little-endian).
inline std::uint32_t ValueAt(const Image& image, int x, int y) {
    const std::uint8_t* p = image.row(y);
    if (image.bits < 8) return static_cast<std::uint32_t>(GetPackedIndex(p, x, image.bits));
    std::uint32_t v = 0;
    const int n = image.bits / 8;
    for (int i = 0; i < n; ++i) v |= static_cast<std::uint32_t>(p[n * x + i]) << (8 * i);
    return v;
}

inline void SetValue(Image& image, int x, int y, std::uint32_t v) {
    std::uint8_t* p = image.row(y);
    if (image.bits < 8) return SetPackedIndex(p, x, image.bits, static_cast<int>(v));
    const int n = image.bits / 8;
    for (int i = 0; i < n; ++i) p[n * x + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A picture of the given raw values, rows top-down.
inline Image FromValues(int bits, const std::vector<std::vector<std::uint32_t>>& rows,
                        std::vector<Rgb> palette = {}) {
    Image image;
    image.palette = std::move(palette);
    image.Allocate(static_cast<int>(rows[0].size()), static_cast<int>(rows.size()), bits);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) SetValue(image, x, y, rows[y][x]);
    return image;
}

inline std::vector<std::vector<std::uint32_t>> Values(const Image& image) {
    std::vector<std::vector<std::uint32_t>> rows(image.height, std::vector<std::uint32_t>(image.width));
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) rows[y][x] = ValueAt(image, x, y);
    return rows;
}

// A 24-bit picture filled by fn(x, y) -> Rgb.
template <class Fn>
Image Colour24(int width, int height, Fn&& fn) {
    Image image;
    image.Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const Rgb c = fn(x, y);
            image.row(y)[3 * x] = c.b, image.row(y)[3 * x + 1] = c.g, image.row(y)[3 * x + 2] = c.r;
        }
    return image;
}

}  // namespace picobject::test
