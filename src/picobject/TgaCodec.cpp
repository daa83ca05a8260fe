// Truevision Targa.
#include <algorithm>
#include <cstring>
#include <string>

#include "picobject/ByteWriter.h"
#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/Palettes.h"
#include "picobject/Transform.h"

namespace picobject {

using platform::ByteReader;

namespace {

enum : unsigned { kColorMapped = 1, kTrueColor = 2, kGrey = 3, kRle = 8 };
constexpr unsigned kRightToLeft = 0x10, kTopDown = 0x20;

struct Header {
    unsigned idLength, mapType, type, mapFirst, mapLength, mapBits, width, height, bits, descriptor;
};

Header ReadHeader(ByteReader& in) {
    Header h{};
    h.idLength = in.u8();
    h.mapType = in.u8();
    h.type = in.u8();
    h.mapFirst = in.u16le();
    h.mapLength = in.u16le();
    h.mapBits = in.u8();
    in.Skip(4);  // origin
    h.width = in.u16le();
    h.height = in.u16le();
    h.bits = in.u8();
    h.descriptor = in.u8();
    return h;
}

// Run-length packets over a whole picture: a packet may run on into the next row.
struct RlePixels {
    ByteReader& in;
    unsigned pixelBytes;
    unsigned left = 0;
    bool repeat = false;
    std::uint8_t pixel[4] = {};

    bool Row(std::uint8_t* dst, unsigned width) {
        unsigned x = 0;
        while (x < width) {
            if (left == 0) {
                std::uint8_t packet = in.u8();
                left = (packet & 0x7F) + 1u;
                repeat = packet & 0x80;
                if (repeat) in.Read(pixel, pixelBytes);
                if (!in.ok()) return false;
            }
            unsigned take = std::min(left, width - x);
            if (repeat) {
                for (unsigned i = 0; i < take; ++i) std::memcpy(dst + (x + i) * pixelBytes, pixel, pixelBytes);
            } else if (!in.Read(dst + x * pixelBytes, static_cast<std::size_t>(take) * pixelBytes)) {
                return false;
            }
            x += take;
            left -= take;
        }
        return true;
    }
};

Rgb MapEntry(ByteReader& in, unsigned bits) {
    if (bits == 15 || bits == 16) {
        unsigned v = in.u16le();
        auto five = [](unsigned c) { return static_cast<std::uint8_t>((c << 3) | (c >> 2)); };
        return {five((v >> 10) & 31), five((v >> 5) & 31), five(v & 31)};
    }
    Rgb c;
    c.b = in.u8();
    c.g = in.u8();
    c.r = in.u8();
    if (bits == 32) in.u8();
    return c;
}

}  // namespace

ImageError DecodeTga(ByteReader& in, Image& out) {
    constexpr Format kTga = Format::Tga;
    const Header h = ReadHeader(in);
    if (!in.ok()) return EndsEarly(kTga, in.size(), 18);
    if (h.mapType > 1) return Unsupported(kTga, "unsupported colour map type (" + std::to_string(h.mapType) + ")");
    const unsigned kind = h.type & ~kRle;
    const bool rle = h.type & kRle;
    if (kind < kColorMapped || kind > kGrey || (h.type & ~(kRle | 3u)) != 0)
        return Unsupported(kTga, "unsupported image type (" + std::to_string(h.type) + ")");

    int depth;
    if (kind == kColorMapped && h.bits == 8 && h.mapType == 1) depth = 8;
    else if (kind == kGrey && h.bits == 8) depth = 8;
    else if (kind == kTrueColor && (h.bits == 15 || h.bits == 16)) depth = 16;
    else if (kind == kTrueColor && (h.bits == 24 || h.bits == 32)) depth = static_cast<int>(h.bits);
    else return Unsupported(kTga, "unsupported depth: " + std::to_string(h.bits) + " bits per pixel for image type " +
                                      std::to_string(h.type));
    if (h.mapType == 1 && h.mapBits != 15 && h.mapBits != 16 && h.mapBits != 24 && h.mapBits != 32)
        return Unsupported(kTga, "unsupported colour map depth: " + std::to_string(h.mapBits) + " bits");

    Image img;
    in.Skip(h.idLength);
    if (h.mapType == 1) {
        // Entry i of the map is palette index mapFirst + i; indexes past 255 cannot be reached.
        std::vector<Rgb> map(std::min(256u, h.mapFirst + h.mapLength));
        for (unsigned i = 0; i < h.mapLength; ++i) {
            Rgb c = MapEntry(in, h.mapBits);
            if (h.mapFirst + i < map.size()) map[h.mapFirst + i] = c;
        }
        if (kind == kColorMapped) img.palette = std::move(map);
    }
    if (kind == kGrey) img.palette = GreyPalette(256);
    if (!in.ok()) return EndsEarly(kTga, in.size());
    if (h.width == 0 || h.height == 0)
        return Corrupt(kTga, "header gives a size of " + std::to_string(h.width) + " x " + std::to_string(h.height));
    if (ImageError e = CheckLimit(kTga, h.width, h.height); !e.ok()) return e;
    const unsigned pixelBytes = (h.bits + 7) / 8;
    // The data must be able to fill the picture before it is allocated, so that a forged size in
    // a few bytes costs neither time nor memory: raw pixels have a fixed size, and a run-length
    // packet of at least 1 + pixelBytes bytes gives at most 128 pixels.
    const std::uint64_t pixelCount = static_cast<std::uint64_t>(h.width) * h.height;
    if (rle ? pixelCount > in.remaining() / (1 + pixelBytes) * 128 : pixelCount * pixelBytes > in.remaining())
        return rle || in.remaining() == 0 ? DataTooShort(kTga, h.width, h.height, in.remaining())
                                          : EndsEarly(kTga, in.size(), in.tell() + pixelCount * pixelBytes);
    if (ImageError e = Allocate(img, kTga, h.width, h.height, depth); !e.ok()) return e;

    const std::size_t rowBytes = static_cast<std::size_t>(h.width) * pixelBytes;
    const bool topDown = h.descriptor & kTopDown;
    RlePixels packets{in, pixelBytes};
    for (int i = 0; i < img.height; ++i) {
        std::uint8_t* row = img.row(topDown ? i : img.height - 1 - i);
        if (!(rle ? packets.Row(row, h.width) : in.Read(row, rowBytes))) return EndsEarly(kTga, in.size());
    }
    if (packets.left > 0) return Corrupt(kTga, "a run-length packet goes on past the picture");
    if (depth == 16) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) img.row(y)[2 * x + 1] &= 0x7F;
    } else if (depth == 32 && (h.descriptor & 0x0F) == 0) {
        for (int y = 0; y < img.height; ++y)
            for (int x = 0; x < img.width; ++x) img.row(y)[4 * x + 3] = 255;
    }
    if (!IndexesInPalette(img)) return Corrupt(kTga, "pixels name colours missing from the colour map");
    if (h.descriptor & kRightToLeft) Reverse(img);
    img.source = Format::Tga;
    out = std::move(img);
    return {};
}

bool EncodeTga(const Image& image, std::vector<std::uint8_t>& out) {
    if (image.empty() || image.width > 65535 || image.height > 65535) return false;
    if (image.bits < 8) return EncodeTga(WidenIndexes(image), out);
    const bool paletted = image.bits == 8;
    const bool grey = paletted && IsGreyRamp(image.palette);
    const bool mapped = paletted && !grey;
    // Indexes past a short palette read as black: the map is filled up with black, since readers
    // refuse indexes missing from it.
    const std::size_t entries = IndexesInPalette(image) ? std::max<std::size_t>(image.palette.size(), 1) : 256;
    const unsigned mapLength = mapped ? static_cast<unsigned>(entries) : 0;

    ByteWriter w(out);
    w.u8(0);
    w.u8(mapped ? 1 : 0);
    w.u8(grey ? kGrey : mapped ? kColorMapped : kTrueColor);
    w.u16le(0);
    w.u16le(mapLength);
    w.u8(mapped ? 24 : 0);
    w.u16le(0);
    w.u16le(0);
    w.u16le(static_cast<unsigned>(image.width));
    w.u16le(static_cast<unsigned>(image.height));
    w.u8(image.bits == 16 ? 15 : static_cast<unsigned>(image.bits));
    w.u8(image.bits == 32 ? 8 : 0);  // bottom-up, alpha bits
    for (unsigned i = 0; i < mapLength; ++i) {
        Rgb c = i < image.palette.size() ? image.palette[i] : Rgb{};
        w.u8(c.b);
        w.u8(c.g);
        w.u8(c.r);
    }
    const std::size_t rowBytes = static_cast<std::size_t>(image.width) * (image.bits / 8);
    for (int y = image.height - 1; y >= 0; --y) w.Bytes(image.row(y), rowBytes);
    return true;
}

}  // namespace picobject
