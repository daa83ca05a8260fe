// ZSoft PCX: run-length coded scan lines of one or more planes.
#include <algorithm>
#include <cstring>
#include <span>
#include <string>

#include "picobject/ByteWriter.h"
#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/Resolution.h"
#include "picobject/PictureParts.h"

namespace picobject {

using platform::ByteReader;

namespace {

constexpr std::uint8_t kManufacturer = 0x0A;
constexpr std::size_t kHeaderSize = 128;
constexpr std::size_t kPaletteTrailer = 769;  // 0x0C then 256 RGB entries

// Reads one scan line of `n` bytes. Runs may go on into the next line, so the decoder's state
// (a run still to be written) carries over.
struct RleReader {
    ByteReader& in;
    bool compressed;
    unsigned pending = 0;
    std::uint8_t value = 0;

    bool Line(std::uint8_t* dst, std::size_t n) {
        if (!compressed) return in.Read(dst, n);
        std::size_t i = 0;
        while (i < n) {
            if (pending > 0) {
                const std::size_t take = std::min<std::size_t>(pending, n - i);
                std::fill_n(dst + i, take, value);
                i += take;
                pending -= static_cast<unsigned>(take);
                continue;
            }
            // The rest of the line takes two bytes per byte at most.
            const std::span<const std::uint8_t> bytes = in.Peek(2 * (n - i));
            std::size_t used = 0;
            while (i < n && used < bytes.size()) {
                const std::uint8_t b = bytes[used];
                if ((b & 0xC0) != 0xC0) {
                    dst[i++] = b;
                    ++used;
                    continue;
                }
                if (used + 1 == bytes.size()) break;  // the run's value lies past these bytes
                const unsigned count = b & 0x3Fu;
                value = bytes[used + 1];
                used += 2;
                if (count > n - i) {  // the run goes on into the next line
                    pending = count;
                    break;
                }
                if (count == 1) dst[i] = value;  // how bytes of 0xC0 and above are stored: common in photos
                else std::fill_n(dst + i, count, value);
                i += count;
            }
            in.Skip(used);
            if (used == 0) {  // out of bytes, or a run split at the edge of the reader's buffer
                const std::uint8_t b = in.u8();
                pending = b & 0x3Fu;
                value = in.u8();
                if (!in.ok()) return false;
            }
        }
        return true;
    }
};

void EncodeLine(ByteWriter& w, const std::uint8_t* line, std::size_t n) {
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t v = line[i];
        std::size_t run = 1;
        while (i + run < n && run < 63 && line[i + run] == v) ++run;
        if (run > 1 || (v & 0xC0) == 0xC0) w.u8(0xC0 | static_cast<unsigned>(run));
        w.u8(v);
        i += run;
    }
}

}  // namespace

ImageError DecodePcx(ByteReader& in, Image& out) {
    constexpr Format kPcx = Format::Pcx;
    std::uint8_t h[kHeaderSize];
    if (!in.Read(h, sizeof h)) return EndsEarly(kPcx, in.size(), kHeaderSize);
    if (h[0] != kManufacturer) return Fail(ImageErrc::UnknownFormat, kPcx, "no PCX signature");
    if (h[2] > 1) return Unsupported(kPcx, "unsupported compression (" + std::to_string(h[2]) + ")");
    auto u16 = [&](int at) { return static_cast<unsigned>(h[at] | (h[at + 1] << 8)); };
    const unsigned bpp = h[3], planes = h[65], bytesPerLine = u16(66);
    const unsigned xmin = u16(4), ymin = u16(6), xmax = u16(8), ymax = u16(10);
    if (xmax < xmin || ymax < ymin)
        return Corrupt(kPcx, "header gives the picture's right or bottom edge before its left or top");
    const int width = static_cast<int>(xmax - xmin + 1), height = static_cast<int>(ymax - ymin + 1);

    int depth;
    if (bpp == 1 && planes == 1) depth = 1;
    else if (bpp == 1 && planes == 4) depth = 4;
    else if (bpp == 4 && planes == 1) depth = 4;
    else if (bpp == 8 && planes == 1) depth = 8;
    else if (bpp == 8 && planes == 3) depth = 24;
    else if (bpp == 8 && planes == 4) depth = 32;
    else
        return Unsupported(kPcx, "unsupported layout: " + std::to_string(bpp) + " bits per pixel in " +
                                     std::to_string(planes) + " planes");
    if (bytesPerLine == 0 || static_cast<std::uint64_t>(bytesPerLine) * 8 < static_cast<std::uint64_t>(width) * bpp)
        return Corrupt(kPcx, "header gives " + std::to_string(bytesPerLine) + " bytes per line for " +
                                 std::to_string(width) + " pixels");

    Image img;
    if (depth <= 4) {
        img.palette.resize(std::size_t{1} << depth);
        for (int i = 0; i < (1 << depth); ++i) img.palette[i] = {h[16 + 3 * i], h[17 + 3 * i], h[18 + 3 * i]};
        // Many writers leave the header palette of a two-colour picture empty: black and white.
        if (depth == 1 && img.palette[0] == img.palette[1]) img.palette = {{0, 0, 0}, {255, 255, 255}};
    } else if (depth == 8) {
        // The 256-colour palette sits at the very end, after a 0x0C marker.
        if (in.size() < kHeaderSize + kPaletteTrailer) return EndsEarly(kPcx, in.size(), kHeaderSize + kPaletteTrailer);
        ByteReader tail = in.Sub(in.size() - kPaletteTrailer, kPaletteTrailer);
        if (tail.u8() != 0x0C) return Corrupt(kPcx, "the 256-colour palette is missing from the file's end");
        img.palette.resize(256);
        for (auto& c : img.palette) {
            c.r = tail.u8();
            c.g = tail.u8();
            c.b = tail.u8();
        }
    }
    // The data must be able to fill the picture before it is allocated, so that a forged size in
    // a few bytes costs neither time nor memory: a run of 2 bytes gives at most 63 bytes of a line.
    if (ImageError e = CheckLimit(kPcx, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height)); !e.ok())
        return e;
    const std::uint64_t dataBytes = static_cast<std::uint64_t>(bytesPerLine) * planes * static_cast<std::uint64_t>(height);
    if (dataBytes > in.remaining() * (h[2] == 1 ? 63 : 1))
        return h[2] == 1 || in.remaining() == 0
                   ? DataTooShort(kPcx, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height), in.remaining())
                   : EndsEarly(kPcx, in.size(), kHeaderSize + dataBytes);
    if (ImageError e = Allocate(img, kPcx, width, height, depth); !e.ok()) return e;

    RleReader rle{in, h[2] == 1};
    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine) * planes);
    const std::size_t packed = (static_cast<std::size_t>(width) * bpp + 7) / 8;
    for (int y = 0; y < height; ++y) {
        if (!rle.Line(line.data(), line.size())) return EndsEarly(kPcx, in.size());
        std::uint8_t* row = img.row(y);
        const std::uint8_t* p = line.data();
        if (planes == 1) {
            std::memcpy(row, p, packed);
        } else if (depth == 4) {
            for (int x = 0; x < width; ++x) {
                unsigned index = 0;
                for (unsigned plane = 0; plane < 4; ++plane)
                    index |= ((p[plane * bytesPerLine + (x >> 3)] >> (7 - (x & 7))) & 1u) << plane;
                row[x >> 1] |= static_cast<std::uint8_t>((x & 1) ? index : index << 4);
            }
        } else {
            const std::uint8_t *r = p, *g = p + bytesPerLine, *b = p + 2 * bytesPerLine;
            const std::uint8_t* a = planes == 4 ? p + 3 * bytesPerLine : nullptr;
            for (int x = 0; x < width; ++x) {
                *row++ = b[x];
                *row++ = g[x];
                *row++ = r[x];
                if (a) *row++ = a[x];
            }
        }
    }
    // Runs going on past the last line, or into the palette, mean the data is corrupt.
    if (rle.pending > 0) return Corrupt(kPcx, "a run goes on past the last line");
    if (depth == 8 && in.tell() > in.size() - kPaletteTrailer) return Corrupt(kPcx, "the pixel data runs into the palette");
    img.source = Format::Pcx;
    img.pixelsPerInch = PixelsPerInch(u16(12), 1);
    out = std::move(img);
    return {};
}

bool EncodePcx(const Image& image, std::vector<std::uint8_t>& out) {
    if (image.empty() || image.width > 65535 || image.height > 65535) return false;
    if (image.bits == 16) {
        Image wide = image;
        return ChangeDepth(wide, 24, PaletteMethod::Fixed) && EncodePcx(wide, out);
    }
    // Readers take two equal header colours for a blank palette, black and white: a picture of
    // one colour is written as index 0 of a palette whose second colour differs.
    if (image.bits == 1) {
        const Rgb first = image.palette.size() > 0 ? image.palette[0] : Rgb{};
        if (first == (image.palette.size() > 1 ? image.palette[1] : Rgb{})) {
            Image one = image;
            std::fill(one.pixels.begin(), one.pixels.end(), 0);
            const auto other = [](std::uint8_t v) { return static_cast<std::uint8_t>(255 - v); };
            one.palette = {first, {other(first.r), other(first.g), other(first.b)}};
            return EncodePcx(one, out);
        }
    }
    const unsigned bpp = image.bits <= 8 ? (image.bits == 4 ? 1 : image.bits) : 8;
    const unsigned planes = image.bits == 4 ? 4 : image.bits == 24 ? 3 : image.bits == 32 ? 4 : 1;
    unsigned bytesPerLine = (static_cast<unsigned>(image.width) * bpp + 7) / 8;
    bytesPerLine += bytesPerLine & 1;
    if (bytesPerLine > 65535) return false;

    ByteWriter w(out);
    w.u8(kManufacturer);
    w.u8(5);
    w.u8(1);
    w.u8(bpp);
    w.u16le(0);
    w.u16le(0);
    w.u16le(static_cast<unsigned>(image.width - 1));
    w.u16le(static_cast<unsigned>(image.height - 1));
    // The picture's own resolution, else 72 dpi.
    const unsigned dpi = image.pixelsPerInch > 0 && image.pixelsPerInch <= 65535
                             ? static_cast<unsigned>(image.pixelsPerInch + 0.5)
                             : 72;
    w.u16le(dpi);
    w.u16le(dpi);
    for (int i = 0; i < 16; ++i) {
        Rgb c = image.bits <= 4 && static_cast<std::size_t>(i) < image.palette.size() ? image.palette[i] : Rgb{};
        w.u8(c.r);
        w.u8(c.g);
        w.u8(c.b);
    }
    w.u8(0);
    w.u8(planes);
    w.u16le(bytesPerLine);
    w.u16le(1);  // colour palette
    w.Zeros(kHeaderSize - 70);

    std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine) * planes);
    for (int y = 0; y < image.height; ++y) {
        std::fill(line.begin(), line.end(), 0);
        const std::uint8_t* row = image.row(y);
        if (planes == 1) {
            std::memcpy(line.data(), row, (static_cast<std::size_t>(image.width) * bpp + 7) / 8);
        } else if (image.bits == 4) {
            for (int x = 0; x < image.width; ++x) {
                unsigned index = static_cast<unsigned>(GetPackedIndex(row, x, 4));
                for (unsigned plane = 0; plane < 4; ++plane)
                    if (index & (1u << plane)) line[plane * bytesPerLine + (x >> 3)] |= 0x80 >> (x & 7);
            }
        } else {
            const int step = image.bits / 8;
            for (int x = 0; x < image.width; ++x, row += step) {
                line[x] = row[2];
                line[bytesPerLine + x] = row[1];
                line[2 * bytesPerLine + x] = row[0];
                if (planes == 4) line[3 * bytesPerLine + x] = row[3];
            }
        }
        for (unsigned plane = 0; plane < planes; ++plane) EncodeLine(w, line.data() + plane * bytesPerLine, bytesPerLine);
    }
    if (image.bits == 8) {
        w.u8(0x0C);
        for (std::size_t i = 0; i < 256; ++i) {
            Rgb c = i < image.palette.size() ? image.palette[i] : Rgb{};
            w.u8(c.r);
            w.u8(c.g);
            w.u8(c.b);
        }
    }
    return true;
}

}  // namespace picobject
