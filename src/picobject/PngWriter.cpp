#include "picobject/PngWriter.h"

#include <isa-l/igzip_lib.h>
#include <png.h>
#include <zlib.h>

#include <algorithm>
#include <csetjmp>
#include <cstring>
#include <exception>
#include <thread>

#include "picobject/Codecs.h"
#include "picobject/IccProfile.h"
#include "picobject/RgbRow.h"

namespace picobject {
namespace {

constexpr std::size_t kBandBytes = std::size_t{1} << 20;
// CMF 0x78: deflate with a 32 KiB window; FLG 0x01 makes the pair a multiple of 31.
constexpr std::uint8_t kZlibHeader[] = {0x78, 0x01};
constexpr std::uint8_t kFilterNone = 0;
// Each byte less the mean of the one to its left and the one above: of the filters one pass can
// apply, the best for photographs and drawings alike.
constexpr std::uint8_t kFilterAverage = 3;

// How the picture's rows are laid out in the file.
struct Layout {
    std::uint8_t bitDepth = 8;
    std::uint8_t colourType = 2;  // 2 RGB, 3 palette, 6 RGBA
    std::size_t rowBytes = 0;     // without the filter byte
    std::size_t pixelBytes = 0;   // the distance to the byte on the left; 0: rows unfiltered
};

Layout LayoutFor(const Image& picture) {
    const auto width = static_cast<std::size_t>(picture.width);
    switch (picture.bits) {
        case 1:
        case 4:
        case 8:
            return {static_cast<std::uint8_t>(picture.bits), 3, (width * static_cast<std::size_t>(picture.bits) + 7) / 8, 0};
        case 32: return {8, 6, 4 * width, 4};
        default: return {8, 2, 3 * width, 3};
    }
}

// Row y in the file's byte order (RGB, RGBA or the indexes as they are).
void ConvertRow(const Image& picture, const Layout& layout, int y, std::uint8_t* out) {
    const std::uint8_t* in = picture.row(y);
    switch (picture.bits) {
        case 16:
        case 24: RgbRow(picture, y, 0, picture.width, out); break;
        case 32: {
            for (int x = 0; x < picture.width; ++x, in += 4, out += 4) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                out[3] = in[3];
            }
            break;
        }
        default: std::memcpy(out, picture.row(y), layout.rowBytes); break;
    }
}

// One band of rows, compressed: its bytes go into the file as one IDAT chunk.
struct Band {
    int firstRow = 0;
    int endRow = 0;
    std::vector<std::uint8_t> deflated;  // the zlib header in front of the first band's
    std::uint32_t adler = 0;             // of the band's filtered rows
    std::size_t filteredBytes = 0;
};

// What one thread keeps between its bands.
struct Scratch {
    std::vector<std::uint8_t> row;
    std::vector<std::uint8_t> above;
    std::vector<std::uint8_t> filtered;
    std::vector<std::uint8_t> deflated;
    std::vector<std::uint8_t> levelBuffer = std::vector<std::uint8_t>(ISAL_DEF_LVL1_DEFAULT);
};

bool Compress(const Image& picture, const Layout& layout, Band& band, bool first, bool last, Scratch& s) {
    const std::size_t stride = layout.rowBytes + 1;
    const std::size_t left = layout.pixelBytes;
    s.row.resize(layout.rowBytes);
    // Above the picture's first row the filter sees zeros.
    s.above.assign(layout.rowBytes, 0);
    if (left != 0 && band.firstRow > 0) ConvertRow(picture, layout, band.firstRow - 1, s.above.data());
    s.filtered.resize(stride * static_cast<std::size_t>(band.endRow - band.firstRow));
    std::uint8_t* out = s.filtered.data();
    for (int y = band.firstRow; y < band.endRow; ++y, out += stride) {
        if (left == 0) {
            out[0] = kFilterNone;
            ConvertRow(picture, layout, y, out + 1);
            continue;
        }
        out[0] = kFilterAverage;
        ConvertRow(picture, layout, y, s.row.data());
        const std::uint8_t* raw = s.row.data();
        const std::uint8_t* up = s.above.data();
        for (std::size_t i = 0; i < left; ++i) out[1 + i] = static_cast<std::uint8_t>(raw[i] - (up[i] >> 1));
        for (std::size_t i = left; i < layout.rowBytes; ++i)
            out[1 + i] = static_cast<std::uint8_t>(raw[i] - ((raw[i - left] + up[i]) >> 1));
        s.row.swap(s.above);
    }
    band.filteredBytes = s.filtered.size();
    band.adler = static_cast<std::uint32_t>(adler32(1, s.filtered.data(), static_cast<uInt>(s.filtered.size())));

    // Incompressible rows come out as stored blocks: 5 bytes per 64 KiB, and a block header.
    const std::size_t room = s.filtered.size() + s.filtered.size() / 1024 + ISAL_DEF_MAX_HDR_SIZE + 64;
    s.deflated.resize(sizeof kZlibHeader + room);
    std::uint8_t* start = s.deflated.data();
    std::size_t head = 0;
    if (first) {
        std::memcpy(start, kZlibHeader, sizeof kZlibHeader);
        head = sizeof kZlibHeader;
    }
    isal_zstream z;
    isal_deflate_stateless_init(&z);
    z.level = 1;
    z.level_buf = s.levelBuffer.data();
    z.level_buf_size = static_cast<std::uint32_t>(s.levelBuffer.size());
    z.gzip_flag = IGZIP_DEFLATE;
    z.flush = FULL_FLUSH;  // ends on a byte boundary, so the next band's blocks follow
    z.end_of_stream = last ? 1 : 0;
    z.next_in = s.filtered.data();
    z.avail_in = static_cast<std::uint32_t>(s.filtered.size());
    z.next_out = start + head;
    z.avail_out = static_cast<std::uint32_t>(room);
    if (isal_deflate_stateless(&z) != COMP_OK) return false;
    band.deflated.assign(start, start + head + z.total_out);
    return true;
}

// libpng writes the file: signature, header, palette, and the chunks the bands' deflated rows go
// into, checksums included.
void WriteToMemory(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    bool stored = true;
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::exception&) {
        stored = false;
    }
    if (!stored) png_error(png, "out of memory");
}

void FlushNothing(png_structp) {}

[[noreturn]] void Fail(png_structp png, png_const_charp) { std::longjmp(png_jmpbuf(png), 1); }

void WarnNot(png_structp, png_const_charp) {}

// The palette has an entry for every index the depth can hold, those past the picture's black.

bool WriteFile(const Image& picture, const Layout& layout, const std::vector<Band>& bands,
               std::uint32_t adler, std::vector<std::uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, Fail, WarnNot);
    if (!png) return false;
    std::vector<png_color> palette;
    if (layout.colourType == PNG_COLOR_TYPE_PALETTE) {
        palette.assign(std::size_t{1} << picture.bits, png_color{0, 0, 0});
        for (std::size_t i = 0; i < std::min(picture.palette.size(), palette.size()); ++i)
            palette[i] = {picture.palette[i].r, picture.palette[i].g, picture.palette[i].b};
    }
    // A transparent index (a GIF's) stays transparent: tRNS gives alpha up to that entry.
    std::vector<png_byte> transparency;
    if (!palette.empty() && picture.transparentIndex >= 0 &&
        static_cast<std::size_t>(picture.transparentIndex) < palette.size()) {
        transparency.assign(static_cast<std::size_t>(picture.transparentIndex) + 1, 255);
        transparency.back() = 0;
    }
    const std::uint8_t trailer[] = {static_cast<std::uint8_t>(adler >> 24), static_cast<std::uint8_t>(adler >> 16),
                                    static_cast<std::uint8_t>(adler >> 8), static_cast<std::uint8_t>(adler)};
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png)) != 0) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, WriteToMemory, FlushNothing);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height),
                 layout.bitDepth, layout.colourType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!transparency.empty())
        png_set_tRNS(png, info, transparency.data(), static_cast<int>(transparency.size()), nullptr);
    if (ProfileFits(picture.iccProfile, !(layout.colourType & PNG_COLOR_MASK_COLOR))) {
        // A profile libpng finds fault with is left out with a warning, not the whole file.
        png_set_benign_errors(png, 1);
        png_set_iCCP(png, info, "ICC profile", PNG_COMPRESSION_TYPE_BASE, picture.iccProfile.data(),
                     static_cast<png_uint_32>(picture.iccProfile.size()));
    }
    png_write_info(png, info);
    static const png_byte kIdat[] = "IDAT";
    for (std::size_t i = 0; i < bands.size(); ++i) {
        const bool last = i + 1 == bands.size();
        const std::vector<std::uint8_t>& deflated = bands[i].deflated;
        // The zlib stream's checksum ends the last chunk.
        png_write_chunk_start(png, kIdat, static_cast<png_uint_32>(deflated.size() + (last ? sizeof trailer : 0)));
        png_write_chunk_data(png, deflated.data(), deflated.size());
        if (last) png_write_chunk_data(png, trailer, sizeof trailer);
        png_write_chunk_end(png);
    }
    static const png_byte kIend[] = "IEND";
    png_write_chunk(png, kIend, nullptr, 0);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> EncodePng(const Image& picture, unsigned threads, const std::atomic<bool>& stop) {
    if (picture.empty()) return {};
    try {
        const Layout layout = LayoutFor(picture);
        const int rowsPerBand = static_cast<int>(std::max<std::size_t>(1, kBandBytes / (layout.rowBytes + 1)));
        std::vector<Band> bands;
        for (int y = 0; y < picture.height; y += rowsPerBand) {
            Band& band = bands.emplace_back();
            band.firstRow = y;
            band.endRow = std::min(picture.height, y + rowsPerBand);
        }

        std::atomic<std::size_t> next{0};
        std::atomic<bool> failed{false};
        auto work = [&] {
            try {
                Scratch scratch;
                for (std::size_t i = next++; i < bands.size() && !failed && !stop; i = next++)
                    if (!Compress(picture, layout, bands[i], i == 0, i + 1 == bands.size(), scratch)) failed = true;
            } catch (const std::exception&) {
                failed = true;
            }
        };
        const unsigned helpers = std::min<std::size_t>(std::max(1u, threads), bands.size()) - 1;
        std::vector<std::thread> pool;
        for (unsigned i = 0; i < helpers; ++i) pool.emplace_back(work);
        work();
        for (std::thread& t : pool) t.join();
        if (failed || stop) return {};

        std::uint32_t adler = bands.front().adler;
        std::size_t total = 0;
        for (std::size_t i = 0; i < bands.size(); ++i) {
            if (i > 0)
                adler = static_cast<std::uint32_t>(
                    adler32_combine(adler, bands[i].adler, static_cast<z_off_t>(bands[i].filteredBytes)));
            total += bands[i].deflated.size() + 12;
        }
        std::vector<std::uint8_t> out;
        out.reserve(total + 1024 + 3 * picture.palette.size());
        if (!WriteFile(picture, layout, bands, adler, out)) return {};
        return out;
    } catch (const std::exception&) {
        return {};
    }
}

bool EncodePng(const Image& image, std::vector<std::uint8_t>& out) {
    const std::atomic<bool> never{false};
    const std::vector<std::uint8_t> file = EncodePng(image, std::max(1u, std::thread::hardware_concurrency()), never);
    out.insert(out.end(), file.begin(), file.end());
    return !file.empty();
}

}  // namespace picobject
