// Forged and broken PNG files are refused with their reason; the size checks come before any
// pixel buffer is made (a buffer made first would end in libpng's complaint instead).
// Also run under AddressSanitizer and UBSan.
#include <gtest/gtest.h>

#include <zlib.h>

#include <string>

#include "CodecTestSupport.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutBe32(Bytes& b, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) b.push_back(static_cast<std::uint8_t>(v >> shift));
}

void Chunk(Bytes& png, const char* type, const Bytes& data) {
    PutBe32(png, static_cast<std::uint32_t>(data.size()));
    const std::size_t start = png.size();
    png.insert(png.end(), type, type + 4);
    png.insert(png.end(), data.begin(), data.end());
    PutBe32(png, static_cast<std::uint32_t>(crc32(0, png.data() + start, static_cast<uInt>(png.size() - start))));
}

// A whole PNG: its header's fields, then the raw rows (filter bytes included) deflated into one IDAT.
Bytes Png(std::uint32_t width, std::uint32_t height, int depth, int colourType, const Bytes& raw) {
    Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    Bytes header;
    PutBe32(header, width);
    PutBe32(header, height);
    header.insert(header.end(), {static_cast<std::uint8_t>(depth), static_cast<std::uint8_t>(colourType), 0, 0, 0});
    Chunk(png, "IHDR", header);
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    Bytes packed(packedSize);
    EXPECT_EQ(compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 9), Z_OK);
    packed.resize(packedSize);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

// A grey 8-bit picture of `rows` rows of `width` zeros, each with filter type 0.
Bytes GreyRows(std::uint32_t width, std::uint32_t rows) { return Bytes(static_cast<std::size_t>(width + 1) * rows, 0); }

TEST(PngForged, RefusedWithTheirReason) {
    const Bytes good = Png(4, 3, 8, 0, GreyRows(4, 3));
    Bytes badCrc = good;
    badCrc[29] ^= 1;  // the header's CRC
    Bytes badDepth = Png(4, 3, 8, 0, GreyRows(4, 3));
    badDepth[24] = 3;
    Bytes cut = Png(400, 300, 8, 0, GreyRows(400, 300));
    cut.resize(cut.size() - 20);
    struct Case {
        const char* what;
        Bytes file;
        ImageErrc code;
        const char* text;  // Describe's whole text, or its start for libpng's own words
    };
    const Case cases[] = {
        {"a header over the pixel limit", Png(100000, 100000, 8, 0, GreyRows(1, 1)), ImageErrc::TooLarge,
         "PNG: 100000 x 100000 is larger than the 268-megapixel limit"},
        {"a side over the limit", Png(1u << 30, 1, 8, 0, GreyRows(1, 1)), ImageErrc::TooLarge,
         "PNG: 1073741824 x 1 is larger than the 268-megapixel limit"},
        // 16000 x 16000 fits the limit, but no deflate stream of a few hundred bytes holds 256 MB.
        {"rows a small file cannot hold", Png(16000, 16000, 8, 0, GreyRows(16000, 2)), ImageErrc::Truncated,
         "PNG: header says 16000 x 16000 but "},
        {"the data cut short", cut, ImageErrc::Truncated, "PNG: the file ends at byte "},
        {"a wrong checksum", badCrc, ImageErrc::Corrupt, "PNG: libpng: IHDR: CRC error"},
        {"a depth the colour type has not", badDepth, ImageErrc::Corrupt, "PNG: libpng: "},
        {"no image data", Bytes(good.begin(), good.begin() + 33), ImageErrc::Truncated, "PNG: the file ends at byte 33"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = LoadImageBytes(c.file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error.code, c.code);
        EXPECT_EQ(image.error.format, Format::Png);
        EXPECT_TRUE(Describe(image.error).starts_with(c.text)) << Describe(image.error);
    }
    const auto fine = LoadImageBytes(good);
    ASSERT_TRUE(fine) << Describe(fine.error);
    EXPECT_EQ(fine->bits, 8);
}

// Cut anywhere, a good file is refused (never a crash, never half a picture).
TEST(PngForged, EveryCutOfAGoodFileIsRefused) {
    Bytes raw;
    for (int y = 0; y < 9; ++y) {
        raw.push_back(static_cast<std::uint8_t>(y % 5));  // each filter type
        for (int x = 0; x < 3 * 11; ++x) raw.push_back(static_cast<std::uint8_t>(x * 37 + y * 11));
    }
    const Bytes png = Png(11, 9, 8, 2, raw);
    ASSERT_TRUE(LoadImageBytes(png));
    // Past the IDAT the picture is whole: a missing IEND loses nothing.
    const std::size_t idatEnd = png.size() - 12;
    for (std::size_t n = 1; n < idatEnd; ++n) {
        const auto image = LoadImageBytes(std::span(png.data(), n));
        EXPECT_FALSE(image) << "cut at " << n;
    }
}

}  // namespace
}  // namespace picobject::test
