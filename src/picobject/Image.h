#pragma once
// The picture model of the image library: pixels at the depth the file holds.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "picobject/PixelMemory.h"

namespace picobject {

struct Rgb {
    std::uint8_t r = 0, g = 0, b = 0;
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// The size a file asked for that went over Image::kMaxPixels; 0 x 0 when none was.
struct Oversize {
    std::uint64_t width = 0, height = 0;
};

// A picture's pixel bytes.
using PixelBytes = std::vector<std::uint8_t, PixelAllocator<std::uint8_t>>;

// The format a picture was read from (None for a picture that was never loaded).
enum class Format { None, Bmp, Gif, Pcx, Tga, Jpeg, Tiff, Png, Webp, Avif, Heic, Jxl, Svg };

// Rows are stored top-down, each `stride` bytes long (rows padded to 4 bytes, as in a DIB).
// Pixel layout per depth:
//   1, 4, 8  palette indexes, most significant bits first; `palette` holds 2, 16 or 256 entries
//            at most (fewer is allowed; indexes past the end read as black)
//   16       little-endian 0RRRRRGG GGGBBBBB (5-5-5)
//   24       B, G, R
//   32       B, G, R, A (A is 255 for opaque pictures)
struct Image {
    int width = 0;
    int height = 0;
    int bits = 0;
    std::size_t stride = 0;
    PixelBytes pixels;
    std::vector<Rgb> palette;
    int transparentIndex = -1;  // palette pictures: the index shown as transparent (GIF), -1 none
    Format source = Format::None;
    int reduction = 1;  // 2, 4 or 8: the decoder shrank a picture over kMaxPixels by that much
    double pixelsPerInch = 0;  // the file's horizontal resolution (Resolution.h), 0 when it names none
    std::vector<std::uint8_t> iccProfile;  // the file's embedded ICC colour profile, empty for none
    int frameCount = 1;  // an animation's frames (GIF, WebP: this is the first); 1 for a still picture
    // A quick look at actual size decodes only the part the window shows: the rows from
    // writtenRows on, and the columns from writtenColumns on, were never written (nor is their
    // memory taken) and show as white. -1: all are written.
    int writtenRows = -1;
    int writtenColumns = -1;
    bool FullyWritten() const { return writtenRows < 0 && writtenColumns < 0; }

    bool empty() const { return width <= 0 || height <= 0; }
    std::uint8_t* row(int y) { return pixels.data() + static_cast<std::size_t>(y) * stride; }
    const std::uint8_t* row(int y) const { return pixels.data() + static_cast<std::size_t>(y) * stride; }

    // Sizes the picture (zeroed pixels, palette kept). Refuses sizes that are not positive, a
    // depth the model has no layout for, and pictures above kMaxPixels (a decompression bomb).
    // Unzeroed, the bytes are left for a writer that fills every row, padding included.
    bool Allocate(int w, int h, int depth, bool zeroed = true) {
        if (w <= 0 || h <= 0 || (depth != 1 && depth != 4 && depth != 8 && depth != 16 &&
                                 depth != 24 && depth != 32))
            return false;
        if (!FitsLimit(static_cast<std::uint64_t>(w), static_cast<std::uint64_t>(h))) return false;
        width = w;
        height = h;
        bits = depth;
        stride = StrideFor(w, depth);
        if (zeroed) {
            pixels.assign(stride * static_cast<std::size_t>(h), 0);
        } else {
            pixels.clear();
            pixels.resize(stride * static_cast<std::size_t>(h));
        }
        return true;
    }

    // 256 megapixels (1 GiB at 32 bits): far above any camera, far below what a forged header asks.
    static constexpr std::uint64_t kMaxPixels = 1ull << 28;

    // Whether a picture of that size may be held.
    static bool FitsLimit(std::uint64_t w, std::uint64_t h) {
        return w <= kMaxPixels && h <= kMaxPixels && w * h <= kMaxPixels;
    }

    static std::size_t StrideFor(int width, int bits) {
        return ((static_cast<std::size_t>(width) * static_cast<std::size_t>(bits) + 31) / 32) * 4;
    }
};

}  // namespace picobject
