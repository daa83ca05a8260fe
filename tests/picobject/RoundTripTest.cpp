// Write a picture in each format and depth, read it back, compare.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "CodecTestSupport.h"
#include "picobject/ImageFile.h"
#include "picobject/Palettes.h"

namespace picobject::test {
namespace {

// At 1 and 4 bits an odd width also leaves the last byte of a row partly used: 13 pixels of 4 bits
// take six and a half bytes.
constexpr int kWidth = 13, kHeight = 7;  // odd width: rows need padding

// A picture of `bits` with few distinct colours (so an 8-bit format can hold them exactly), or a
// smooth one (what a lossy codec is made for).
Image Picture(int bits, bool smooth) {
    // Only 8, 24 and 32 bits have a smooth form; another depth would get the 24-bit picture.
    if (smooth) {
        // No channel wraps, which would put a hard edge in the ramp: at the last pixel (12, 6) the
        // colour is 156, 150, 192.
        Image image = Colour24(kWidth, kHeight, [](int x, int y) {
            return Rgb{static_cast<std::uint8_t>(60 + 8 * x), static_cast<std::uint8_t>(90 + 10 * y),
                       static_cast<std::uint8_t>(120 + 4 * (x + y))};
        });
        // Grey levels are written directly as indexes, from 70 up to 70 + 108 + 30 = 208, within
        // the 256 entries.
        if (bits == 8) {
            Image grey;
            grey.palette = GreyPalette(256);
            grey.Allocate(kWidth, kHeight, 8);
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) grey.row(y)[x] = static_cast<std::uint8_t>(70 + 9 * x + 5 * y);
            return grey;
        }
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function returns
        // an Image.
        if (bits == 32) {
            EXPECT_TRUE(ChangeDepth(image, 32, PaletteMethod::MedianCut));
        }
        return image;
    }
    Image image;
    if (bits <= 8) {
        const int entries = bits == 8 ? 200 : 1 << bits;  // a short 8-bit palette on purpose
        // Red and blue wrap past 255, but green falls by one per entry, so no two entries are the
        // same colour.
        for (int i = 0; i < entries; ++i)
            image.palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                                     static_cast<std::uint8_t>(i * 11)});
    }
    image.Allocate(kWidth, kHeight, bits);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            // k runs from 0 to 66, so there are at most 67 distinct values. That is why the 24-
            // and 32-bit pictures fit a GIF palette with no colour lost.
            const unsigned k = static_cast<unsigned>(x * 3 + y * 5);
            std::uint32_t v;
            switch (bits) {
                case 1: v = k & 1; break;
                case 4: v = k % 16; break;
                // Stays inside the 200-entry palette: k = 30 gives 210 % 200 = 10.
                case 8: v = (k * 7) % 200; break;
                // Five bits a channel with the top bit clear: k = 5 gives 5, 15 and 35 % 32 = 3.
                case 16: v = ((k % 32) << 10) | (((k * 3) % 32) << 5) | ((k * 7) % 32); break;
                case 24: v = (k * 40 % 256) | ((k * 13 % 256) << 8) | ((255 - k) << 16); break;
                // The 24-bit colour with a varying alpha in the top byte, so that a lost or
                // constant alpha shows.
                default: v = (k * 40 % 256) | ((k * 13 % 256) << 8) | ((255 - k) << 16) | ((k * 29 % 256) << 24);
            }
            SetValue(image, x, y, v);
        }
    return image;
}

struct Case {
    Format format;
    int bits;
    // The depth read back, which differs from `bits` where the format stores the picture at
    // another depth.
    int expectBits;
    bool smooth;
    // Largest difference allowed in a red, green or blue value, on the 0 to 255 scale.
    int tolerance;
};

// TGA and GIF give 1- and 4-bit pictures back at 8 bits, PCX and TIFF give 16-bit ones back at 24.
// One step is allowed where 5-bit channels become 8-bit ones; only JPEG, being lossy, is allowed
// more.
const Case kCases[] = {
    {Format::Bmp, 1, 1, false, 0},   {Format::Bmp, 4, 4, false, 0},   {Format::Bmp, 8, 8, false, 0},
    {Format::Bmp, 16, 16, false, 0}, {Format::Bmp, 24, 24, false, 0}, {Format::Bmp, 32, 32, false, 0},
    {Format::Pcx, 1, 1, false, 0},   {Format::Pcx, 4, 4, false, 0},   {Format::Pcx, 8, 8, false, 0},
    {Format::Pcx, 16, 24, false, 1}, {Format::Pcx, 24, 24, false, 0}, {Format::Pcx, 32, 32, false, 0},
    {Format::Tga, 1, 8, false, 0},   {Format::Tga, 4, 8, false, 0},   {Format::Tga, 8, 8, false, 0},
    {Format::Tga, 16, 16, false, 0}, {Format::Tga, 24, 24, false, 0}, {Format::Tga, 32, 32, false, 0},
    {Format::Gif, 1, 8, false, 0},   {Format::Gif, 4, 8, false, 0},   {Format::Gif, 8, 8, false, 0},
    {Format::Gif, 16, 8, false, 1},  {Format::Gif, 24, 8, false, 0},  {Format::Gif, 32, 8, false, 0},
    {Format::Tiff, 1, 1, false, 0},  {Format::Tiff, 4, 4, false, 0},  {Format::Tiff, 8, 8, false, 0},
    {Format::Tiff, 16, 24, false, 1}, {Format::Tiff, 24, 24, false, 0}, {Format::Tiff, 32, 32, false, 0},
    {Format::Jpeg, 8, 8, true, 4},   {Format::Jpeg, 24, 24, true, 6}, {Format::Jpeg, 32, 24, true, 6},
};

TEST(RoundTrip, EveryFormatAndDepthReadsBackWhatWasWritten) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(ExtensionFor(c.format)) + " at " + std::to_string(c.bits) + " bits");
        const Image original = Picture(c.bits, c.smooth);
        std::vector<std::uint8_t> bytes;
        EncodeOptions options;
        // The JPEG tolerances in the table go with this quality; a lower one would need wider
        // limits.
        options.quality = 95;
        ASSERT_TRUE(EncodeImage(original, c.format, options, bytes));
        auto back = LoadImageBytes(bytes);
        ASSERT_TRUE(back.has_value());
        // The loader is given bytes and no file name, so the format has to be recognised from the
        // content.
        EXPECT_EQ(back->source, c.format);
        EXPECT_EQ(back->bits, c.expectBits);
        ASSERT_EQ(back->width, kWidth);
        ASSERT_EQ(back->height, kHeight);
        int worst = 0;
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x) {
                // Compared as colours and not as raw values, since the depth and palette may have
                // changed on the way.
                const auto a = Rgba8(original, x, y), b = Rgba8(*back, x, y);
                for (int ch = 0; ch < 3; ++ch) worst = std::max(worst, std::abs(a[ch] - b[ch]));
                // Alpha must match exactly, but only where the picture read back has it: a 32-bit
                // picture stored as GIF or JPEG comes back without.
                if (back->bits == 32) {
                    EXPECT_EQ(a[3], b[3]) << x << "," << y;
                }
            }
        EXPECT_LE(worst, c.tolerance);
    }
}

// Files far larger than the reader's buffer, of noise with short runs, so that run-length codes
// fall across the buffer's edges: read from the file they give what was written.
TEST(RoundTrip, LargeFilesReadBackFromDisk) {
    // A fixed seed gives the same noise on each run, so a failure can be repeated.
    std::uint32_t seed = 7;
    // Unsigned arithmetic wraps by definition. The top byte is used because the low bits of such a
    // generator repeat after short periods.
    auto next = [&seed] { return (seed = seed * 1664525u + 1013904223u) >> 24; };
    for (const int bits : {8, 24}) {
        Image picture;
        ASSERT_TRUE(picture.Allocate(1201, 1003, bits));
        if (bits == 8) picture.palette = GreyPalette(256);
        for (int y = 0; y < picture.height; ++y) {
            std::uint8_t* row = picture.row(y);
            for (std::size_t i = 0; i < picture.stride;) {
                // Runs of 1 to 4 bytes, cut at the end of the row. A run is never 0, so the loop
                // always advances.
                const std::size_t run = std::min<std::size_t>(1 + next() % 4, picture.stride - i);
                std::fill_n(row + i, run, static_cast<std::uint8_t>(next()));
                i += run;
            }
            // The noise was laid over the whole stride; what lies past the last pixel goes back to
            // zero. At 24 bits the pixels end at byte 1201 * 24 / 8 = 3603.
            std::fill(row + picture.width * bits / 8, row + picture.stride, 0);
        }
        for (const Format format : {Format::Bmp, Format::Pcx, Format::Tga, Format::Tiff}) {
            SCOPED_TRACE(std::string(ExtensionFor(format)) + " at " + std::to_string(bits) + " bits");
            // The name does not hold the depth, so the 24-bit pass writes over the 8-bit file of
            // the same format.
            const auto path = Scratch() / (std::string("large") + ExtensionFor(format));
            ASSERT_TRUE(SaveImageFile(path.string(), picture, {}));
            auto back = LoadImageFile(path.string());
            ASSERT_TRUE(back.has_value());
            EXPECT_EQ(back->bits, bits);
            EXPECT_EQ(Values(*back), Values(picture));
        }
    }
}

TEST(RoundTrip, JpegQualityChangesTheFile) {
    // The same picture is encoded twice with only the quality changed, so any difference in size
    // comes from that option.
    const Image picture = Picture(24, true);
    std::vector<std::uint8_t> low, high;
    EncodeOptions options;
    options.quality = 10;
    ASSERT_TRUE(EncodeImage(picture, Format::Jpeg, options, low));
    options.quality = 100;
    ASSERT_TRUE(EncodeImage(picture, Format::Jpeg, options, high));
    EXPECT_LT(low.size(), high.size());
}

TEST(RoundTrip, GifKeepsItsTransparentIndex) {
    Image picture = Picture(8, false);
    // Index 17 is in use: at (2, 5) k is 31, and 217 % 200 = 17. Equal values below show that the
    // encoder did not renumber the indexes.
    picture.transparentIndex = 17;
    std::vector<std::uint8_t> bytes;
    ASSERT_TRUE(EncodeImage(picture, Format::Gif, {}, bytes));
    auto back = LoadImageBytes(bytes);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->transparentIndex, 17);
    EXPECT_EQ(Values(*back), Values(picture));
}

// A two-colour picture whose two palette colours are the same (what PCX readers take for a blank
// palette, black and white) keeps its colour in every lossless format.
TEST(RoundTrip, OneColourTwoColourPicturesKeepTheirColour) {
    for (const Rgb colour : {Rgb{0, 0, 0}, Rgb{255, 255, 255}, Rgb{200, 30, 90}}) {
        // Neighbouring pixels along a row alternate between indexes 0 and 1, so both of the equal
        // entries are used.
        Image picture = Picture(1, false);
        picture.palette = {colour, colour};
        for (const Format format : {Format::Bmp, Format::Pcx, Format::Tga, Format::Gif, Format::Tiff}) {
            SCOPED_TRACE(std::string(ExtensionFor(format)) + " of colour " + std::to_string(colour.r));
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(EncodeImage(picture, format, {}, bytes));
            const auto back = LoadImageBytes(bytes);
            ASSERT_TRUE(back);
            // Colours are compared, not indexes: either index is right here, and TGA and GIF
            // return the picture at 8 bits.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) ASSERT_EQ(ColourAt(*back, x, y), colour) << x << "," << y;
        }
    }
}

// Indexes past a short palette read as black (a GIF's palette may be shorter than its indexes):
// every format writes such a picture so that it reads back, black where the palette ends.
TEST(RoundTrip, IndexesPastAShortPaletteReadBackAsBlack) {
    for (const int bits : {4, 8}) {
        Image picture = Picture(bits, false);
        // Only entries 0 and 1 remain while the pixels keep their indexes. Pixel (1, 0) has k = 3,
        // so its index is 3 at 4 bits and 21 at 8 bits, both past the end.
        picture.palette.resize(2);
        for (const Format format : {Format::Bmp, Format::Pcx, Format::Tga, Format::Gif, Format::Tiff}) {
            SCOPED_TRACE(std::string(ExtensionFor(format)) + " at " + std::to_string(bits) + " bits");
            std::vector<std::uint8_t> bytes;
            ASSERT_TRUE(EncodeImage(picture, format, {}, bytes));
            const auto back = LoadImageBytes(bytes);
            ASSERT_TRUE(back);
            // The original goes through the same lookup, so its own missing entries give the black
            // expected of the copy.
            for (int y = 0; y < kHeight; ++y)
                for (int x = 0; x < kWidth; ++x) ASSERT_EQ(ColourAt(*back, x, y), ColourAt(picture, x, y)) << x << "," << y;
        }
    }
}

}  // namespace
}  // namespace picobject::test
