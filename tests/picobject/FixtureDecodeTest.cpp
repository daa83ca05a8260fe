// Our decoders against ImageMagick's decoding of the same files (see fixtures/README.md).
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "CodecTestSupport.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

// One file to decode and what to expect of it. The reference pixels are in a file of the same name
// with .rgba added, so a new entry needs both files in the fixture folder.
struct Fixture {
    const char* name;
    Format format;
    int bits;       // what the file holds, as the model keeps it
    int tolerance;  // per channel; lossy formats differ from another decoder by rounding
};

// A 16-bit picture in this model has 5 bits per channel, so the 5-6-5 bitmap is expected at 24
// bits, where the sixth bit of green survives. Tolerance 0 demands exact equality.
const Fixture kFixtures[] = {
    {"bmp1.bmp", Format::Bmp, 1, 0},       {"bmp4.bmp", Format::Bmp, 4, 0},
    {"bmp8.bmp", Format::Bmp, 8, 0},       {"bmp8rle.bmp", Format::Bmp, 8, 0},
    {"bmp16-555.bmp", Format::Bmp, 16, 0}, {"bmp16-565.bmp", Format::Bmp, 24, 0},
    {"bmp24.bmp", Format::Bmp, 24, 0},     {"bmp32.bmp", Format::Bmp, 32, 0},
    {"pcx8.pcx", Format::Pcx, 8, 0},       {"pcx24.pcx", Format::Pcx, 24, 0},
    {"tga8.tga", Format::Tga, 8, 0},       {"tga8rle.tga", Format::Tga, 8, 0},
    {"tgagrey.tga", Format::Tga, 8, 0},    {"tga24.tga", Format::Tga, 24, 0},
    {"tga24rle.tga", Format::Tga, 24, 0},  {"tga32.tga", Format::Tga, 32, 0},
    {"tga24top.tga", Format::Tga, 24, 0},
    {"gif8.gif", Format::Gif, 8, 0},       {"gifinterlaced.gif", Format::Gif, 8, 0},
    {"gifalpha.gif", Format::Gif, 8, 0},   {"jpgbaseline.jpg", Format::Jpeg, 24, 3},
    {"jpgprogressive.jpg", Format::Jpeg, 24, 3}, {"jpggrey.jpg", Format::Jpeg, 8, 3},
    {"jpgcmyk.jpg", Format::Jpeg, 24, 4},  {"tif1.tif", Format::Tiff, 1, 0},
    {"tif4.tif", Format::Tiff, 4, 0},      {"tif8.tif", Format::Tiff, 8, 0},
    {"tifgrey.tif", Format::Tiff, 8, 0},   {"tif24.tif", Format::Tiff, 24, 0},
    {"tif32.tif", Format::Tiff, 32, 0},    {"tif48.tif", Format::Tiff, 24, 1},
    {"tifjpeg.tif", Format::Tiff, 24, 3},  {"tif24strips.tif", Format::Tiff, 24, 0},
    {"tif48strips.tif", Format::Tiff, 24, 1},
};

TEST(FixtureDecode, AgreesWithImageMagickPixelForPixel) {
    for (const Fixture& f : kFixtures) {
        SCOPED_TRACE(f.name);
        auto image = LoadImageFile(FixturePath(f.name));
        ASSERT_TRUE(image.has_value());
        EXPECT_EQ(image->source, f.format);
        EXPECT_EQ(image->bits, f.bits);
        // A width of 13 is not a multiple of 8 or 4, so rows end inside a byte at 1 and 4 bits and
        // leave padding to check. The fixed size also keeps the loops below inside both buffers.
        ASSERT_EQ(image->width, 13);
        ASSERT_EQ(image->height, 7);
        const auto reference = ReadBytes(FixturePath(std::string(f.name) + ".rgba"));
        ASSERT_EQ(reference.size(), 13u * 7u * 4u);
        // Colour differences are gathered into one maximum, so a bad decode gives one failure
        // instead of hundreds. Alpha is compared exactly at each pixel, even for lossy formats.
        int worst = 0;
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                const auto ours = Rgba8(*image, x, y);
                const std::uint8_t* theirs = &reference[(static_cast<std::size_t>(y) * 13 + x) * 4];
                EXPECT_EQ(ours[3], theirs[3]) << "alpha at " << x << "," << y;
                if (theirs[3] == 0) continue;  // colour under full transparency is not defined
                for (int c = 0; c < 3; ++c) worst = std::max(worst, std::abs(ours[c] - theirs[c]));
            }
        EXPECT_LE(worst, f.tolerance);
        // Decoders write rows in place: the padding after each row must still be clean.
        const std::size_t used = (static_cast<std::size_t>(image->width) * image->bits + 7) / 8;
        // At 1 bit the 13 pixels use (13 + 7) / 8 = 2 bytes, at 24 bits 39. The bytes from there
        // up to the stride must be zero; spare bits inside the last used byte are not checked.
        for (int y = 0; y < 7; ++y)
            for (std::size_t i = used; i < image->stride; ++i) EXPECT_EQ(image->row(y)[i], 0) << "padding of row " << y;
    }
}

// The same bytes load whatever the file is called.
TEST(FixtureDecode, FormatComesFromContentNotName) {
    // Overwriting lets the test run again in a scratch folder that still holds the earlier copies;
    // without it copy_file would throw.
    const auto dir = Scratch();
    std::filesystem::copy_file(FixturePath("jpgbaseline.jpg"), dir / "photo.bmp",
                               std::filesystem::copy_options::overwrite_existing);
    std::filesystem::copy_file(FixturePath("tga24.tga"), dir / "noextension",
                               std::filesystem::copy_options::overwrite_existing);
    auto jpeg = LoadImageFile((dir / "photo.bmp").string());
    ASSERT_TRUE(jpeg);
    EXPECT_EQ(jpeg->source, Format::Jpeg);
    // Targa has no signature at the start of the file, so with no extension to help it must be
    // recognised from its header fields.
    auto tga = LoadImageFile((dir / "noextension").string());
    ASSERT_TRUE(tga);
    EXPECT_EQ(tga->source, Format::Tga);
}

}  // namespace
}  // namespace picobject::test

namespace picobject::test {
namespace {

// Variants ImageMagick does not write, made from its files by hand: the same pixels must come out.
TEST(FixtureDecode, TopDownBmpAndTopLeftTarga) {
    const auto bottomUp = LoadImageFile(FixturePath("bmp24.bmp"));
    ASSERT_TRUE(bottomUp);
    auto bmp = ReadBytes(FixturePath("bmp24.bmp"));
    // Bytes 10 and 11 are the low half of the pixel data offset, enough for a file this small. The
    // decoded stride serves as the file's row size because BMP rows are also padded to 4 bytes.
    const std::size_t offset = bmp[10] | (bmp[11] << 8), stride = bottomUp->stride;
    std::vector<std::uint8_t> flipped(bmp.begin(), bmp.begin() + static_cast<std::ptrdiff_t>(offset));
    // A BMP stores its bottom row first, so copying stored rows 6 down to 0 puts the top row
    // first.
    for (int y = 6; y >= 0; --y) {
        auto row = bmp.begin() + static_cast<std::ptrdiff_t>(offset + y * stride);
        flipped.insert(flipped.end(), row, row + static_cast<std::ptrdiff_t>(stride));
    }
    // A negative height at offset 22 marks the rows as stored from the top. With the rows and the
    // mark both reversed, the decoded pixels must equal the ordinary file's.
    const std::int32_t negative = -7;
    std::memcpy(&flipped[22], &negative, 4);
    auto topDown = LoadImageBytes(flipped);
    ASSERT_TRUE(topDown);
    EXPECT_EQ(topDown->pixels, bottomUp->pixels);

    const auto tgaBottom = LoadImageFile(FixturePath("tga24.tga"));
    ASSERT_TRUE(tgaBottom);
    auto tga = ReadBytes(FixturePath("tga24.tga"));
    // The pixels follow the 18-byte header and an optional ID field whose length is in byte 0.
    // Targa rows are not padded, so each takes exactly 39 bytes.
    const std::size_t start = 18 + tga[0], row = 13 * 3;
    std::vector<std::uint8_t> topLeft(tga.begin(), tga.begin() + static_cast<std::ptrdiff_t>(start));
    // Bit 0x20 of the descriptor byte puts the origin at the top. A decoder that ignored it would
    // return the picture upside down.
    topLeft[17] |= 0x20;
    for (int y = 6; y >= 0; --y) {
        auto r = tga.begin() + static_cast<std::ptrdiff_t>(start + y * row);
        topLeft.insert(topLeft.end(), r, r + static_cast<std::ptrdiff_t>(row));
    }
    auto tgaTop = LoadImageBytes(topLeft);
    ASSERT_TRUE(tgaTop);
    EXPECT_EQ(tgaTop->pixels, tgaBottom->pixels);
}

// RLE4 by hand: a run, an absolute run, a delta and an early end of bitmap.
TEST(FixtureDecode, Rle4Bmp) {
    // The 14-byte file header and the 40-byte info header make 54 bytes, followed by 16 palette
    // entries of 4 bytes, so the compressed data starts at 118. Fields not set below, such as the
    // file size, stay zero.
    std::vector<std::uint8_t> b(54 + 16 * 4 + 0, 0);
    auto put32 = [&](std::size_t at, std::uint32_t v) { std::memcpy(&b[at], &v, 4); };
    b[0] = 'B', b[1] = 'M';
    put32(10, 54 + 64);
    put32(14, 40);
    put32(18, 5);  // width
    put32(22, 3);  // height
    b[26] = 1, b[28] = 4;
    put32(30, 2);  // RLE4
    // Palette entries are stored blue, green, red, unused, so offset 2 sets a different red for
    // each index.
    for (int i = 0; i < 16; ++i) b[54 + 4 * i + 2] = static_cast<std::uint8_t>(i * 16);
    // After the three absolute pixels the position is x = 3 in the middle row, and the delta moves
    // it to x = 4 in the top row. The run there asks for two pixels where only one fits, so the
    // second must be dropped, not wrapped or written past the row. The absolute run fills two
    // whole bytes and needs no padding.
    const std::uint8_t data[] = {5, 0x12,                  // bottom row: 1 2 1 2 1
                                 0, 0,                     // end of line
                                 0, 3, 0x34, 0x50,         // absolute: 3 4 5
                                 0, 2, 1, 1,               // delta: right 1, up 1
                                 2, 0x77,                  // top row from x=4: 7
                                 0, 1};                    // end of bitmap
    b.insert(b.end(), std::begin(data), std::end(data));
    auto image = LoadImageBytes(b);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->bits, 4);
    // Rows are listed from the top, the reverse of the data above. Pixels passed over by the delta
    // or by the early end of line read as index 0.
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0, 0, 0, 0, 7}, {3, 4, 5, 0, 0}, {1, 2, 1, 2, 1}};
    EXPECT_EQ(Values(*image), expected);
}

}  // namespace
}  // namespace picobject::test
