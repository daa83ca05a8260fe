// Windows and OS/2 bitmaps.
#include <bit>
#include <cstring>

#include "picobject/ByteWriter.h"
#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/Resolution.h"
#include "picobject/Palettes.h"
#include "picobject/PictureParts.h"

namespace picobject {

using platform::ByteReader;

namespace {

enum : std::uint32_t { kRgb = 0, kRle8 = 1, kRle4 = 2, kBitfields = 3, kAlphaBitfields = 6 };
constexpr std::uint64_t kRlePixelsPerByte = 1 << 16;

struct Masks {
    std::uint32_t r = 0, g = 0, b = 0, a = 0;
};

// One channel of a bit-field pixel, scaled to 8 bits.
struct Channel {
    explicit Channel(std::uint32_t mask)
        : mask_(mask), shift_(mask ? std::countr_zero(mask) : 0), width_(std::popcount(mask)) {}
    std::uint8_t operator()(std::uint32_t pixel) const {
        std::uint32_t v = (pixel & mask_) >> shift_;
        if (width_ >= 8) return static_cast<std::uint8_t>(v >> (width_ - 8));
        if (width_ == 0) return 0;
        // Bit replication: the top bits repeat into the low ones, so full scale stays 255.
        std::uint32_t out = v << (8 - width_);
        for (int filled = width_; filled < 8; filled *= 2) out |= out >> filled;
        return static_cast<std::uint8_t>(out);
    }
    bool contiguous() const { return mask_ == 0 || std::countl_zero(mask_) + width_ + shift_ == 32; }

private:
    std::uint32_t mask_;
    int shift_, width_;
};

// Run-length data (RLE8 or RLE4), always bottom-up. Fails on runs below the last row and on
// indexes past the palette, checked as they are painted: pixels left blank are index 0, which
// every palette has, so the work is that of the pixels the data paints.
ImageError DecodeRle(ByteReader& in, Image& img) {
    const int bits = img.bits;
    int x = 0, y = 0;  // y counts from the bottom row
    bool inPalette = !img.palette.empty();
    // Writers pad rows to their stored length, so pixels past the width are dropped.
    auto put = [&](unsigned index) {
        if (x < img.width) {
            inPalette = inPalette && index < img.palette.size();
            std::uint8_t* row = img.row(img.height - 1 - y);
            if (bits == 8) row[x] = static_cast<std::uint8_t>(index);
            else SetPackedIndex(row, x, 4, static_cast<int>(index));
            ++x;
        }
    };
    const ImageError belowLastRow = Corrupt(Format::Bmp, "run-length data goes on below the last row");
    for (;;) {
        unsigned count = in.u8();
        unsigned value = in.u8();
        if (!in.ok()) return EndsEarly(Format::Bmp, in.size());
        if (count > 0) {
            if (y >= img.height) return belowLastRow;
            for (unsigned i = 0; i < count; ++i) put(bits == 8 ? value : (i & 1) ? value & 0x0F : value >> 4);
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            if (!inPalette) return Corrupt(Format::Bmp, "pixels name colours missing from the palette");
            return {};
        } else if (value == 2) {
            x += in.u8();
            y += in.u8();
            if (!in.ok()) return EndsEarly(Format::Bmp, in.size());
            if (x > img.width || y > img.height) return belowLastRow;
        } else {
            if (y >= img.height) return belowLastRow;
            unsigned bytes = bits == 8 ? value : (value + 1) / 2;
            unsigned b = 0;
            for (unsigned i = 0; i < value; ++i) {
                if (bits == 8) {
                    put(in.u8());
                } else {
                    if ((i & 1) == 0) b = in.u8();
                    put((i & 1) ? b & 0x0F : b >> 4);
                }
            }
            if (bytes & 1) in.u8();
            if (!in.ok()) return EndsEarly(Format::Bmp, in.size());
        }
    }
}

// Uncompressed rows, which have the same padded layout as the model's rows.
bool ReadRows(ByteReader& in, Image& img, bool topDown) {
    if (topDown) return in.Read(img.pixels.data(), img.pixels.size());
    for (int y = img.height - 1; y >= 0; --y)
        if (!in.Read(img.row(y), img.stride)) return false;
    return true;
}

void ClearTopBit16(Image& img) {
    for (int y = 0; y < img.height; ++y) {
        std::uint8_t* p = img.row(y);
        for (int x = 0; x < img.width; ++x) p[2 * x + 1] &= 0x7F;
    }
}

void OpaqueAlpha(Image& img) {
    for (int y = 0; y < img.height; ++y) {
        std::uint8_t* p = img.row(y);
        for (int x = 0; x < img.width; ++x) p[4 * x + 3] = 255;
    }
}

// Pixels through arbitrary bit fields, into 24 bits (no alpha mask) or 32 bits; the masks are
// contiguous.
bool ReadBitfieldPixels(ByteReader& in, Image& img, int fileBits, const Masks& m, bool topDown) {
    const Channel r(m.r), g(m.g), b(m.b), a(m.a);
    const int bytes = fileBits / 8;
    std::vector<std::uint8_t> line(Image::StrideFor(img.width, fileBits));
    const int outBytes = img.bits / 8;
    for (int i = 0; i < img.height; ++i) {
        if (!in.Read(line.data(), line.size())) return false;
        std::uint8_t* out = img.row(topDown ? i : img.height - 1 - i);
        for (int x = 0; x < img.width; ++x) {
            const std::uint8_t* p = line.data() + x * bytes;
            std::uint32_t v = bytes == 2 ? p[0] | (p[1] << 8)
                                         : p[0] | (p[1] << 8) | (p[2] << 16) | (std::uint32_t(p[3]) << 24);
            out[0] = b(v);
            out[1] = g(v);
            out[2] = r(v);
            if (outBytes == 4) out[3] = a(v);
            out += outBytes;
        }
    }
    return true;
}

}  // namespace

ImageError DecodeBmp(ByteReader& in, Image& out) {
    constexpr Format kBmp = Format::Bmp;
    if (in.u8() != 'B' || in.u8() != 'M') return Fail(ImageErrc::UnknownFormat, kBmp, "no BMP signature");
    in.Skip(8);
    const std::uint32_t dataOffset = in.u32le();
    const std::uint32_t headerSize = in.u32le();
    std::int64_t width = 0, height = 0;
    unsigned planes = 0, bits = 0;
    std::uint32_t compression = kRgb, colorsUsed = 0;
    std::int32_t pixelsPerMetre = 0;
    Masks masks;
    bool core = headerSize == 12;
    if (!in.ok()) return EndsEarly(kBmp, in.size(), 18);
    if (core) {
        width = in.u16le();
        height = static_cast<std::int16_t>(in.u16le());
        planes = in.u16le();
        bits = in.u16le();
    } else if (headerSize >= 40 && headerSize <= 124) {
        width = in.i32le();
        height = in.i32le();
        planes = in.u16le();
        bits = in.u16le();
        compression = in.u32le();
        in.Skip(4);  // image size
        pixelsPerMetre = in.i32le();
        in.Skip(4);
        colorsUsed = in.u32le();
        in.Skip(4);
        // OS/2 2.x shares the 64-byte size; its compression codes 3 and 4 mean other things.
        if (headerSize == 64 && compression != kRgb && compression != kRle8 && compression != kRle4)
            return Unsupported(kBmp, "unsupported OS/2 compression (" + std::to_string(compression) + ")");
        const bool masksFollow = headerSize == 40 && (compression == kBitfields || compression == kAlphaBitfields);
        if (headerSize >= 52 || masksFollow) {
            masks.r = in.u32le();
            masks.g = in.u32le();
            masks.b = in.u32le();
            if (headerSize >= 56 || compression == kAlphaBitfields) masks.a = in.u32le();
        }
    } else {
        return Unsupported(kBmp, "unsupported header size (" + std::to_string(headerSize) + ")");
    }
    if (!in.ok()) return EndsEarly(kBmp, in.size(), 14 + headerSize);
    if (planes != 1) return Corrupt(kBmp, "header gives " + std::to_string(planes) + " planes instead of 1");
    const bool topDown = height < 0;
    if (topDown) height = -height;
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return Corrupt(kBmp, "header gives a size of " + std::to_string(width) + " x " +
                                 std::to_string(topDown ? -height : height));
    const std::string depthText = std::to_string(bits) + " bits per pixel";
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32)
        return Unsupported(kBmp, "unsupported depth: " + depthText);

    Image img;
    if (bits <= 8) {
        if (colorsUsed > (1u << bits))
            return Corrupt(kBmp, "header gives a palette of " + std::to_string(colorsUsed) + " colours for " +
                                     depthText);
        const std::uint32_t entries = colorsUsed ? colorsUsed : 1u << bits;
        in.Seek(14 + headerSize);
        img.palette.resize(entries);
        for (auto& c : img.palette) {
            c.b = in.u8();
            c.g = in.u8();
            c.r = in.u8();
            if (!core) in.u8();
        }
        if (!in.ok()) return EndsEarly(kBmp, in.size(), 14 + headerSize + entries * (core ? 3u : 4u));
    }

    const bool rle = compression == kRle8 || compression == kRle4;
    const bool fields = compression == kBitfields || compression == kAlphaBitfields;
    if (!rle && !fields && compression != kRgb)
        return Unsupported(kBmp, "unsupported compression (" + std::to_string(compression) + ")");
    if ((compression == kRle8 && bits != 8) || (compression == kRle4 && bits != 4) || (fields && bits != 16 && bits != 32))
        return Corrupt(kBmp, "compression " + std::to_string(compression) + " with " + depthText);
    if (rle && topDown) return Corrupt(kBmp, "run-length data stored top-down");
    if (!fields) masks = {};  // larger headers carry masks that only bit fields use

    // Bit fields that are the model's own layout load as they are; others are converted.
    int depth = static_cast<int>(bits);
    bool direct = true;
    if (fields) {
        if (bits == 16 && masks.r == 0x7C00 && masks.g == 0x03E0 && masks.b == 0x001F) {
        } else if (bits == 32 && masks.r == 0xFF0000 && masks.g == 0xFF00 && masks.b == 0xFF &&
                   (masks.a == 0xFF000000u || masks.a == 0)) {
        } else {
            direct = false;
            depth = masks.a ? 32 : 24;
            for (std::uint32_t mask : {masks.r, masks.g, masks.b, masks.a})
                if (!Channel(mask).contiguous()) return Unsupported(kBmp, "unsupported bit fields (gaps in a mask)");
        }
    }
    // The pixel data must be able to fill the picture before it is allocated, so that a forged
    // size in a few bytes costs neither time nor memory: uncompressed rows have a fixed length.
    // Run-length data may leave pixels blank (line ends, deltas, an early end), so its bound is a
    // ratio: a byte of data may stand for at most kRlePixelsPerByte pixels, some 500 times what
    // runs paint (255 pixels per 2 bytes), room for blank rows skipped by line ends and deltas.
    // Blank pixels then cost only the picture's zeroed memory.
    if (ImageError e = CheckLimit(kBmp, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)); !e.ok())
        return e;
    if (dataOffset > in.size())
        return Corrupt(kBmp, "pixel data said to start at byte " + std::to_string(dataOffset) + " of " +
                                 std::to_string(in.size()));
    const std::uint64_t dataBytes = in.size() - dataOffset;
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(height);
    const std::uint64_t rowBytes =
        Image::StrideFor(static_cast<int>(width), static_cast<int>(bits)) * static_cast<std::uint64_t>(height);
    if (rle && pixelCount > dataBytes * kRlePixelsPerByte)
        return DataTooShort(kBmp, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), dataBytes);
    if (!rle && dataBytes < rowBytes)
        return dataBytes == 0 ? DataTooShort(kBmp, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), 0)
                              : EndsEarly(kBmp, in.size(), dataOffset + rowBytes);
    if (ImageError e = Allocate(img, kBmp, width, height, depth); !e.ok()) return e;
    if (!in.Seek(dataOffset)) return EndsEarly(kBmp, in.size(), dataOffset);

    if (rle) {
        if (ImageError e = DecodeRle(in, img); !e.ok()) return e;
    } else {
        const bool read = direct ? ReadRows(in, img, topDown) : ReadBitfieldPixels(in, img, static_cast<int>(bits), masks, topDown);
        if (!read) return EndsEarly(kBmp, in.size(), dataOffset + rowBytes);
        if (direct && bits == 16) ClearTopBit16(img);
        if (direct && bits == 32 && masks.a == 0) OpaqueAlpha(img);
        if (!IndexesInPalette(img)) return Corrupt(kBmp, "pixels name colours missing from the palette");
    }
    img.source = Format::Bmp;
    img.pixelsPerInch = PixelsPerInch(pixelsPerMetre, kMetresPerInch);
    out = std::move(img);
    return {};
}

bool EncodeBmp(const Image& image, std::vector<std::uint8_t>& out) {
    if (image.empty()) return false;
    const bool paletted = image.bits <= 8;
    const bool alpha = image.bits == 32;
    const std::uint32_t headerSize = alpha ? 108 : 40;
    std::uint32_t entries = 0;
    if (paletted) {
        entries = static_cast<std::uint32_t>(std::min<std::size_t>(image.palette.size(), 1u << image.bits));
        // Indexes past a short palette read as black: the file's palette is filled up with black,
        // since readers refuse indexes missing from it.
        if (entries == 0 || !IndexesInPalette(image)) entries = 1u << image.bits;
    }
    const std::uint64_t offset = 14 + headerSize + 4ull * entries;
    const std::uint64_t fileSize = offset + image.pixels.size();
    if (fileSize > UINT32_MAX) return false;
    out.reserve(out.size() + fileSize);
    ByteWriter w(out);
    w.u8('B');
    w.u8('M');
    w.u32le(static_cast<std::uint32_t>(fileSize));
    w.u32le(0);
    w.u32le(static_cast<std::uint32_t>(offset));
    w.u32le(headerSize);
    w.u32le(static_cast<std::uint32_t>(image.width));
    w.u32le(static_cast<std::uint32_t>(image.height));
    w.u16le(1);
    w.u16le(static_cast<unsigned>(image.bits));
    w.u32le(alpha ? kBitfields : kRgb);
    w.u32le(static_cast<std::uint32_t>(image.pixels.size()));
    // The picture's own resolution, else 72 dpi.
    const auto perMetre = static_cast<std::uint32_t>(image.pixelsPerInch > 0 ? image.pixelsPerInch / kMetresPerInch + 0.5 : 2835);
    w.u32le(perMetre);
    w.u32le(perMetre);
    w.u32le(paletted && entries < (1u << image.bits) ? entries : 0);
    w.u32le(0);
    if (alpha) {
        w.u32le(0x00FF0000);
        w.u32le(0x0000FF00);
        w.u32le(0x000000FF);
        w.u32le(0xFF000000);
        w.u32le(0x73524742);  // 'sRGB'
        w.Zeros(36 + 12);     // end points, gamma
    }
    for (std::uint32_t i = 0; i < entries; ++i) {
        Rgb c = i < image.palette.size() ? image.palette[i] : Rgb{};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
        w.u8(0);
    }
    for (int y = image.height - 1; y >= 0; --y) w.Bytes(image.row(y), image.stride);
    return true;
}

}  // namespace picobject
