// Decode, one operation, then encode to every format and decode again: each format must give
// back the size the operation promises and the depth its codec promises, and the lossless
// formats the very colours.
#include <algorithm>
#include <vector>

#include "FuzzTarget.h"
#include "picobject/Depth.h"
#include "picobject/ImageFile.h"
#include "picobject/OverWhite.h"
#include "picobject/Palettes.h"
#include "picobject/Transform.h"

using namespace picobject;

namespace {

// Pictures above this are skipped: encoding them six times is slow, and the decoders meet
// them in the decode target.
constexpr std::uint64_t kMaxPipelinePixels = 1u << 16;

struct Expected {
    int width, height, bits;
};

// Applies the operation the selector names; returns what the picture must be afterwards.
Expected Operate(Image& image, std::uint8_t selector) {
    Expected e{image.width, image.height, image.bits};
    switch (selector % 12) {
        case 1: FUZZ_CHECK(Rotate(image, 90)); std::swap(e.width, e.height); break;
        case 2: FUZZ_CHECK(Rotate(image, 180)); break;
        case 3: FUZZ_CHECK(Rotate(image, 270)); std::swap(e.width, e.height); break;
        case 4: Reverse(image); break;
        case 5: Invert(image); break;
        case 6: FUZZ_CHECK(ChangeDepth(image, 8, PaletteMethod::Popularity)); e.bits = 8; break;
        case 7: FUZZ_CHECK(ChangeDepth(image, 8, PaletteMethod::MedianCut)); e.bits = 8; break;
        case 8: FUZZ_CHECK(ChangeDepth(image, 8, PaletteMethod::Fixed)); e.bits = 8; break;
        case 9: FUZZ_CHECK(ChangeDepth(image, 16, PaletteMethod::MedianCut)); e.bits = 16; break;
        case 10: FUZZ_CHECK(ChangeDepth(image, 24, PaletteMethod::MedianCut)); e.bits = 24; break;
        case 11: FUZZ_CHECK(ChangeDepth(image, 32, PaletteMethod::MedianCut)); e.bits = 32; break;
        default: break;
    }
    return e;
}

// Whether a PNG of the picture carries its transparent index (the palette is written whole).
bool TransparentIndexWritten(const Image& image) {
    return image.bits <= 8 && image.transparentIndex >= 0 && image.transparentIndex < (1 << image.bits);
}

// The depth a picture of `bits` has after a trip through `format`, as the codecs promise.
int DepthAfter(Format format, const Image& image) {
    const int bits = image.bits;
    switch (format) {
        case Format::Bmp: return bits;
        case Format::Pcx:
        case Format::Tiff: return bits == 16 ? 24 : bits;
        case Format::Tga: return bits < 8 ? 8 : bits;
        case Format::Gif: return 8;
        case Format::Jpeg: return bits == 8 && IsGreyRamp(image.palette) ? 8 : 24;
        // A transparent index becomes tRNS, which reads back as alpha.
        case Format::Png: return bits == 16 ? 24 : TransparentIndexWritten(image) ? 32 : bits;
        // libwebp keeps alpha only where some pixel is not opaque.
        case Format::Webp: return HasTransparency(image) ? 32 : 24;
        // Read only: never written.
        case Format::Avif:
        case Format::Heic:
        case Format::Jxl:
        case Format::Svg:
        case Format::None: break;
    }
    return 0;
}

bool Lossless(Format format, const Image& image) {
    switch (format) {
        case Format::Bmp:
        case Format::Pcx:
        case Format::Tga:
        case Format::Tiff: return true;
        case Format::Gif: return image.bits <= 8;
        case Format::Png: return !TransparentIndexWritten(image);
        default: return false;
    }
}

// The colour of a pixel as B, G, R, A in one number; palette indexes past the end are black.
std::uint32_t ColorAt(const Image& image, int x, int y) {
    const std::uint8_t* row = image.row(y);
    auto pack = [](unsigned b, unsigned g, unsigned r, unsigned a) { return b | g << 8 | r << 16 | a << 24; };
    if (image.bits <= 8) {
        const int index = image.bits == 8 ? row[x]
                          : image.bits == 4 ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 0x0F
                                            : (row[x >> 3] >> (7 - (x & 7))) & 0x01;
        if (static_cast<std::size_t>(index) >= image.palette.size()) return pack(0, 0, 0, 255);
        const Rgb c = image.palette[static_cast<std::size_t>(index)];
        return pack(c.b, c.g, c.r, 255);
    }
    if (image.bits == 16) return (row[2 * x] | (row[2 * x + 1] & 0x7F) << 8) | 0xFF000000u;
    if (image.bits == 24) return pack(row[3 * x], row[3 * x + 1], row[3 * x + 2], 255);
    return pack(row[4 * x], row[4 * x + 1], row[4 * x + 2], row[4 * x + 3]);
}

void CheckSameColours(const Image& before, const Image& after) {
    Image reference = before;
    // 16 bits comes back widened to 24: compare with the library's own widening.
    if (reference.bits == 16 && after.bits == 24) FUZZ_CHECK(ChangeDepth(reference, 24, PaletteMethod::Fixed));
    for (int y = 0; y < after.height; ++y)
        for (int x = 0; x < after.width; ++x) FUZZ_CHECK(ColorAt(reference, x, y) == ColorAt(after, x, y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    std::optional<Image> decoded = LoadImageBytes({data + 1, size - 1});
    if (!decoded) return 0;
    Image& image = *decoded;
    if (static_cast<std::uint64_t>(image.width) * static_cast<std::uint64_t>(image.height) > kMaxPipelinePixels)
        return 0;
    const Expected e = Operate(image, data[0]);
    FUZZ_CHECK(image.width == e.width && image.height == e.height && image.bits == e.bits);
    FUZZ_CHECK(image.pixels.size() == image.stride * static_cast<std::size_t>(image.height));

    for (Format format :
         {Format::Bmp, Format::Gif, Format::Pcx, Format::Tga, Format::Jpeg, Format::Tiff, Format::Png, Format::Webp}) {
        std::vector<std::uint8_t> bytes;
        if (!EncodeImage(image, format, EncodeOptions{}, bytes)) {
            // Only the 16-bit sizes of the small formats' headers may refuse a picture.
            FUZZ_CHECK(format != Format::Bmp && format != Format::Tiff && std::max(e.width, e.height) > 65500);
            continue;
        }
        const std::optional<Image> again = LoadImageBytes(bytes);
        FUZZ_CHECK(again.has_value());
        FUZZ_CHECK(again->source == format);
        FUZZ_CHECK(again->width == e.width && again->height == e.height);
        FUZZ_CHECK(again->bits == DepthAfter(format, image));
        if (Lossless(format, image)) CheckSameColours(image, *again);
    }
    return 0;
}
