// PNG files of every colour type and depth, made by ImageMagick while the test runs, against
// ImageMagick's own reading of them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

// Samples of 16 bits (big-endian) rounded to 8, or the bytes as they are.
std::vector<std::uint8_t> Narrowed(const std::vector<std::uint8_t>& samples, bool wide) {
    // Samples of one byte need no work, so the caller can pass any reference through here and
    // choose with `wide`.
    if (!wide) return samples;
    std::vector<std::uint8_t> narrow;
    // Each pair is one sample, high byte first, scaled by 255/65535; adding 32767 rounds to
    // nearest. The pair 00 FF is 255: (65025 + 32767) / 65535 gives 1, where plain truncation
    // would give 0. An odd byte at the end is ignored.
    for (std::size_t i = 0; i + 1 < samples.size(); i += 2)
        narrow.push_back(static_cast<std::uint8_t>(((samples[i] << 8 | samples[i + 1]) * 255 + 32767) / 65535));
    return narrow;
}

// One PNG to make and read back. The name also becomes the file's name and the trace shown on
// failure.
struct Case {
    const char* name;
    const char* options;  // ImageMagick's, between the source and the PNG it writes
    // Compared with the header bytes of the file written; a `fileDepth` of 16 also makes the test
    // read the reference at 16 bits.
    int colourType, fileDepth;
    bool interlaced, tRns;  // what the file must hold, checked before it is read
    int bits;               // what the model keeps
};


// The expected depth follows the content: 2-bit files are kept at 4 bits, 16-bit samples at 8 per
// channel, and the files with a tRNS chunk at 32 bits. Interlacing changes none of this.
const Case kCases[] = {
    {"rgba8", "-define png:color-type=6", 6, 8, false, false, 32},
    {"rgba16", "-depth 16 -define png:bit-depth=16 -define png:color-type=6", 6, 16, false, false, 32},
    {"rgb8", "-alpha off -define png:color-type=2", 2, 8, false, false, 24},
    {"rgb16", "-alpha off -depth 16 -define png:bit-depth=16 -define png:color-type=2", 2, 16, false, false, 24},
    {"rgb-trns", "-channel A -threshold 50% +channel -define png:color-type=2", 2, 8, false, true, 32},
    {"grey1", "-alpha off -colorspace Gray -depth 1 -define png:bit-depth=1 -define png:color-type=0", 0, 1, false,
     false, 1},
    {"grey2", "-alpha off -colorspace Gray -depth 2 -define png:bit-depth=2 -define png:color-type=0", 0, 2, false,
     false, 4},
    {"grey4", "-alpha off -colorspace Gray -depth 4 -define png:bit-depth=4 -define png:color-type=0", 0, 4, false,
     false, 4},
    {"grey8", "-alpha off -colorspace Gray -define png:color-type=0", 0, 8, false, false, 8},
    {"grey16", "-alpha off -colorspace Gray -depth 16 -define png:bit-depth=16 -define png:color-type=0", 0, 16,
     false, false, 8},
    {"grey-trns", "-channel A -threshold 50% +channel -colorspace Gray -define png:color-type=0", 0, 8, false, true,
     32},
    {"greyalpha8", "-colorspace Gray -define png:color-type=4", 4, 8, false, false, 32},
    {"greyalpha16", "-colorspace Gray -depth 16 -define png:bit-depth=16 -define png:color-type=4", 4, 16, false,
     false, 32},
    {"palette1", "-alpha off -colors 2 -define png:exclude-chunk=bKGD -define png:bit-depth=1 -define png:color-type=3",
     3, 1, false, false, 1},
    {"palette2", "-alpha off -colors 4 -define png:exclude-chunk=bKGD -define png:color-type=3", 3, 2, false, false,
     4},
    {"palette4", "-alpha off -colors 16 -define png:exclude-chunk=bKGD -define png:color-type=3", 3, 4, false, false,
     4},
    {"palette8", "-alpha off -colors 200 -define png:color-type=3", 3, 8, false, false, 8},
    {"palette-trns", "-colors 8 PNG8", 3, 8, false, true, 32},
    {"adam7-rgba8", "-define png:color-type=6 -interlace PNG", 6, 8, true, false, 32},
    {"adam7-rgb16", "-alpha off -depth 16 -define png:bit-depth=16 -define png:color-type=2 -interlace PNG", 2, 16,
     true, false, 24},
    {"adam7-grey1", "-alpha off -colorspace Gray -depth 1 -define png:bit-depth=1 -define png:color-type=0 -interlace PNG",
     0, 1, true, false, 1},
    {"adam7-palette2", "-alpha off -colors 4 -define png:exclude-chunk=bKGD -define png:color-type=3 -interlace PNG", 3,
     2, true, false, 4},
    {"adam7-palette4", "-alpha off -colors 16 -define png:exclude-chunk=bKGD -define png:color-type=3 -interlace PNG",
     3, 4, true, false, 4},
};

// One source picture is converted once per case. The header of each result is checked first, so a
// case cannot pass on a kind of PNG other than the one it names.
TEST(PngFixtures, EveryColourTypeAndDepthAgreesWithImageMagick) {
    const auto dir = Scratch() / "png";
    std::filesystem::create_directories(dir);
    const std::string source = WriteMadeSource(dir);
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string png = (dir / (std::string(c.name) + ".png")).string();
        const std::string reference = png + ".rgba";
        // "PNG8" names the encoder rather than an option: it prefixes the output.
        const std::string options = c.options;
        // With the prefix the command ends in "-colors 8 PNG8:" and the path, with no space
        // between; other options are parted from the path by a space.
        const bool prefix = options.ends_with("PNG8");
        ASSERT_TRUE(Shell("convert " + MadeSourceInput(source) + " " + (prefix ? options + ":" : options + " ") + png));
        // Sixteen-bit samples are read at their own depth and rounded here: ImageMagick's own
        // narrowing of grey samples truncates.
        const bool wide = c.fileDepth == 16;
        // The reference is made from the PNG, not from the source, so colours lost by quantising
        // or thresholding do not count as differences. MSB gives the byte order that `Narrowed`
        // expects.
        ASSERT_TRUE(Shell("convert " + png + (wide ? " -depth 16 -endian MSB" : " -depth 8") + " rgba:" + reference));
        const auto file = ReadBytes(png);
        // 8 bytes of signature and 25 of IHDR chunk (length, type, 13 of data, CRC) make 33, so
        // the fixed offsets below are in range.
        ASSERT_GT(file.size(), 33u);
        // The header's data starts at byte 16: width and height take 8 bytes, then come depth at
        // 24, colour type at 25 and interlace method at 28.
        ASSERT_EQ(file[24], c.fileDepth) << "the encoder wrote another depth";
        ASSERT_EQ(file[25], c.colourType) << "the encoder wrote another colour type";
        ASSERT_EQ(file[28] != 0, c.interlaced);
        // The string is built from a range, so zero bytes in the file do not end the search.
        ASSERT_EQ(std::string(file.begin(), file.end()).find("tRNS") != std::string::npos, c.tRns);

        auto image = LoadImageFile(png);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Png);
        EXPECT_EQ(image->bits, c.bits);
        // Both sides are asserted before the pixels are compared, as the comparison relies on the
        // two pictures having the same shape.
        ASSERT_EQ(image->width, kMadeWidth);
        ASSERT_EQ(image->height, kMadeHeight);
        const auto theirs = Narrowed(ReadBytes(reference), wide);
        // Four bytes a pixel at either depth: a wide reference has eight until `Narrowed` halves
        // it.
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kMadeWidth * kMadeHeight * 4));
        EXPECT_EQ(CountDifferences(*image, theirs, 0), 0);
        ExpectCleanPadding(*image);
    }
}

}  // namespace
}  // namespace picobject::test
