// HEIC files made by heif-enc (x265) and AVIF files by avifenc (aom) while the test runs, against
// heif-convert's reading of them.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

struct Case {
    const char* name;       // also the file's name, with its extension
    const char* source;     // made.png, or opaque.png with no alpha
    const char* command;    // the encoder's options; the source and the output follow
    Format format;
    int bits;
    bool turned;    // a quarter turn: the picture shows kMadeHeight wide
    int tolerance;  // what may differ from heif-convert's colours (its deeper PNG narrowed by ImageMagick)
};

const Case kCases[] = {
    {"opaque.heic", "opaque.png", "heif-enc -q 90 -o OUT IN", Format::Heic, 24, false, 0},
    {"alpha.heic", "made.png", "heif-enc -q 90 -o OUT IN", Format::Heic, 32, false, 0},
    {"lossless.heic", "made.png", "heif-enc -L -p chroma=444 --matrix_coefficients=0 -o OUT IN", Format::Heic, 32,
     false, 0},
    {"opaque.avif", "opaque.png", "avifenc -s 10 IN OUT", Format::Avif, 24, false, 0},
    {"lossless.avif", "made.png", "avifenc -s 10 -l IN OUT", Format::Avif, 32, false, 0},
    {"ten-bit.avif", "opaque.png", "avifenc -s 10 -d 10 IN OUT", Format::Avif, 24, false, 1},
    // Turned a quarter anticlockwise, then mirrored left to right: shown as libheif shows it.
    {"turned.avif", "opaque.png", "avifenc -s 10 --irot 1 --imir 1 IN OUT", Format::Avif, 24, true, 0},
};

std::string Replace(std::string text, const std::string& what, const std::string& with) {
    text.replace(text.find(what), what.size(), with);
    return text;
}

TEST(HeifFixtures, EachAgreesWithHeifConvert) {
    const auto dir = Scratch() / "heif";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteMadePngs(dir));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.name).string(), png = file + ".png", rgba = file + ".rgba";
        ASSERT_TRUE(Shell(Replace(Replace(c.command, "IN", (dir / c.source).string()), "OUT", file) + " >/dev/null"));
        ASSERT_TRUE(Shell("heif-convert " + file + " " + png + " >/dev/null"));
        ASSERT_TRUE(Shell("convert " + png + " -depth 8 rgba:" + rgba));
        auto image = LoadImageFile(file);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, c.format);
        EXPECT_EQ(image->bits, c.bits);
        ASSERT_EQ(image->width, c.turned ? kMadeHeight : kMadeWidth);
        ASSERT_EQ(image->height, c.turned ? kMadeWidth : kMadeHeight);
        const auto theirs = ReadBytes(rgba);
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kMadeWidth * kMadeHeight * 4));
        EXPECT_EQ(CountDifferences(*image, theirs, c.tolerance), 0);
        ExpectCleanPadding(*image);
        EXPECT_TRUE(image->iccProfile.empty());
    }
}

// The ICC profile the encoder was given comes back whole, in HEIC (as "prof") and AVIF alike.
TEST(HeifFixtures, TheEmbeddedProfileIsKept) {
    const auto dir = Scratch() / "heif-icc";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string();
    const std::string profile = "/usr/share/color/icc/ghostscript/a98.icc";
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " -alpha off -profile " + profile + " " + png));
    for (const std::string& command : {"heif-enc -q 80 -o " + (dir / "icc.heic").string() + " " + png,
                                      "avifenc -s 10 --icc " + profile + " " + png + " " + (dir / "icc.avif").string()}) {
        SCOPED_TRACE(command);
        ASSERT_TRUE(Shell(command + " >/dev/null"));
        const std::string file = command.starts_with("heif") ? (dir / "icc.heic").string() : (dir / "icc.avif").string();
        auto image = LoadImageFile(file);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->iccProfile, ReadBytes(profile));
    }
}

}  // namespace
}  // namespace picobject::test
