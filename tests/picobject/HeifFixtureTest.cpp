// HEIC files made by heif-enc (x265) and AVIF files by avifenc (aom) while the test runs, against
// heif-convert's reading of them.
#include <gtest/gtest.h>

#include <cstdio>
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
    // AVIF is read by libavif, whose colour conversion (libyuv's) rounds 4:2:0 chroma differently
    // from libheif's by one; avifdec's reading, which it matches exactly, is checked below.
    {"opaque.avif", "opaque.png", "avifenc -s 10 IN OUT", Format::Avif, 24, false, 1},
    {"lossless.avif", "made.png", "avifenc -s 10 -l IN OUT", Format::Avif, 32, false, 0},
    {"ten-bit.avif", "opaque.png", "avifenc -s 10 -d 10 IN OUT", Format::Avif, 24, false, 1},
    // Turned a quarter anticlockwise, then mirrored left to right: shown as libheif shows it.
    {"turned.avif", "opaque.png", "avifenc -s 10 --irot 1 --imir 1 IN OUT", Format::Avif, 24, true, 1},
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

// What libavif leaves to its caller, against avifdec's own conversion at 8 bits, which we share:
// the clean aperture, the turns and mirrors (avifdec applies none, so ImageMagick applies them
// to its output, as heif-convert would), alpha not premultiplied, deeper samples narrowed; and a
// picture tall and wide enough to be converted in many pieces on many cores, which must join
// without a seam.
TEST(HeifFixtures, AvifAgreesWithAvifdec) {
    struct AvifCase {
        const char* name;
        const char* source;     // made.png, opaque.png, or tall.png (301 x 261) with or without alpha
        const char* options;    // avifenc's
        const char* shown;      // ImageMagick's operations making avifdec's picture what is shown
        int bits;
        int tolerance;
    };
    const AvifCase cases[] = {
        {"lossy.avif", "opaque.png", "-s 10 -y 420", "", 24, 0},
        {"alpha.avif", "made.png", "-s 10 -y 420", "", 32, 0},
        {"premultiplied.avif", "made.png", "-s 10 -y 420 --premultiply", "", 32, 0},
        {"twelve-bit.avif", "made.png", "-s 10 -d 12 -y 444", "", 32, 0},
        {"turned-90.avif", "opaque.png", "-s 10 -l --irot 1", "-rotate -90", 24, 0},
        {"turned-180.avif", "made.png", "-s 10 -l --irot 2", "-rotate 180", 32, 0},
        {"turned-270.avif", "opaque.png", "-s 10 -l --irot 3", "-rotate 90", 24, 0},
        {"flipped.avif", "opaque.png", "-s 10 -l --imir 0", "-flip", 24, 0},
        {"turned-mirrored.avif", "made.png", "-s 10 -l --irot 1 --imir 1", "-rotate -90 -flop", 32, 0},
        {"cropped-odd.avif", "made.png", "-s 10 -l --crop 3,5,29,13", "-crop 29x13+3+5 +repage", 32, 0},
        {"cropped-turned.avif", "opaque.png", "-s 10 -y 420 --crop 4,2,24,16 --irot 1 --imir 0",
         "-crop 24x16+4+2 +repage -rotate -90 -flip", 24, 0},
        {"tall.avif", "tall.png", "-s 10 -y 420", "", 24, 0},
        {"tall-alpha.avif", "tall-alpha.png", "-s 10 -y 420", "", 32, 0},
        {"tall-ten-bit.avif", "tall.png", "-s 10 -d 10 -y 422", "", 24, 0},
        {"tall-cropped.avif", "tall.png", "-s 10 -y 420 --crop 6,10,250,198", "-crop 250x198+6+10 +repage", 24, 0},
    };
    const auto dir = Scratch() / "avif";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteMadePngs(dir));
    const std::string tall = (dir / "tall.png").string();
    ASSERT_TRUE(Shell("convert -size 301x261 -seed 7 plasma: -depth 8 " + tall));
    ASSERT_TRUE(Shell("convert " + tall + " \\( +clone -fx 'i/w' \\) -compose copy-opacity -composite " +
                      (dir / "tall-alpha.png").string()));
    for (const AvifCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string file = (dir / c.name).string(), png = file + ".png", rgba = file + ".rgba";
        ASSERT_TRUE(Shell(std::string("avifenc ") + c.options + " " + (dir / c.source).string() + " " + file + " >/dev/null"));
        ASSERT_TRUE(Shell("avifdec -d 8 " + file + " " + png + " >/dev/null"));
        ASSERT_TRUE(Shell("convert " + png + " " + c.shown + " -depth 8 rgba:" + rgba));
        const std::string sizeFile = png + ".size";
        ASSERT_TRUE(Shell("convert " + png + " " + c.shown + " -format '%w %h' info: >" + sizeFile));
        const auto sizeBytes = ReadBytes(sizeFile);
        int width = 0, height = 0;
        ASSERT_EQ(std::sscanf(std::string(sizeBytes.begin(), sizeBytes.end()).c_str(), "%d %d", &width, &height), 2);
        auto image = LoadImageFile(file);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Avif);
        EXPECT_EQ(image->bits, c.bits);
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        const auto theirs = ReadBytes(rgba);
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(width) * height * 4);
        EXPECT_EQ(CountDifferences(*image, theirs, c.tolerance), 0);
        ExpectCleanPadding(*image);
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
