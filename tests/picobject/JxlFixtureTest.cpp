// JPEG XL files made by cjxl while the test runs, against djxl's reading of them.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"
#include "picobject/Palettes.h"

namespace picobject::test {
namespace {

struct Case {
    const char* name;
    const char* source;   // a PNG made from the source picture (see the test), or a GIF animation
    const char* options;  // cjxl's
    int bits;
    int tolerance;  // what colours may differ by from djxl's
    bool profile;   // the file's colours are not sRGB: its ICC profile comes with the picture
};

const Case kCases[] = {
    {"lossless", "made.png", "-d 0", 32, 0, false},
    {"lossless-opaque", "opaque.png", "-d 0", 24, 0, false},
    {"container", "opaque.png", "-d 0 --container=1", 24, 0, false},
    {"lossy", "opaque.png", "-d 1", 24, 1, false},
    {"lossy-alpha", "made.png", "-d 1", 32, 1, false},
    {"grey", "grey.png", "-d 0", 8, 0, false},
    {"grey-alpha", "grey-alpha.png", "-d 0", 32, 0, false},
    {"adobe-rgb", "adobe.png", "-d 0", 24, 0, true},
    {"gamma-2.2", "gamma.png", "-d 0", 24, 0, true},
    {"gamma-2.2-lossy", "gamma.png", "-d 1", 24, 1, true},
    {"animation", "anim.gif", "-d 0", 32, 0, false},
};

TEST(JxlFixtures, EachAgreesWithDjxl) {
    const auto dir = Scratch() / "jxl";
    std::filesystem::create_directories(dir);
    // ImageMagick's PNGs say gamma 1/2.2 unless told not to: without it cjxl takes them as sRGB.
    const std::string made = WriteMadeSource(dir), in = MadeSourceInput(made) + " -define png:exclude-chunks=gAMA,cHRM";
    const auto at = [&](const std::string& name) { return (dir / name).string(); };
    ASSERT_TRUE(Shell("convert " + in + " " + at("made.png")));
    ASSERT_TRUE(Shell("convert " + in + " -alpha off " + at("opaque.png")));
    ASSERT_TRUE(Shell("convert " + in + " -alpha off -colorspace gray -type Grayscale " + at("grey.png")));
    ASSERT_TRUE(Shell("convert " + in + " -colorspace gray -type GrayscaleAlpha " + at("grey-alpha.png")));
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " -alpha off " + at("gamma.png")));
    // The same pixels said to be in Adobe RGB: the profile is assigned, nothing converted.
    ASSERT_TRUE(Shell("convert " + at("opaque.png") + " -profile /usr/share/color/icc/compatibleWithAdobeRGB1998.icc " +
                      at("adobe.png")));
    // Two frames, the picture and its negative: the first is what shows.
    ASSERT_TRUE(Shell("convert " + at("made.png") + " \\( " + at("made.png") + " -negate \\) -set delay 20 " +
                      at("anim.gif")));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string jxl = at(std::string(c.name) + ".jxl"), png = jxl + ".png", icc = jxl + ".icc";
        const std::string rgba = jxl + ".rgba";
        ASSERT_TRUE(Shell(std::string("cjxl --quiet ") + c.options + " " + at(c.source) + " " + jxl));
        ASSERT_TRUE(Shell("djxl --quiet " + jxl + " " + png + " --icc_out=" + icc));
        ASSERT_TRUE(Shell("convert '" + png + "[0]' -depth 8 rgba:" + rgba));
        auto image = LoadImageFile(jxl);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Jxl);
        EXPECT_EQ(image->bits, c.bits);
        if (c.bits == 8) {
            EXPECT_TRUE(IsGreyRamp(image->palette));
        }
        ASSERT_EQ(image->width, kMadeWidth);
        ASSERT_EQ(image->height, kMadeHeight);
        const auto theirs = ReadBytes(rgba);
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kMadeWidth * kMadeHeight * 4));
        EXPECT_EQ(CountDifferences(*image, theirs, c.tolerance), 0);
        ExpectCleanPadding(*image);
        if (c.profile) {
            EXPECT_EQ(image->iccProfile, ReadBytes(icc)) << "the profile of the pixels, as djxl gives it";
        } else {
            EXPECT_TRUE(image->iccProfile.empty()) << "sRGB needs no profile";
        }
    }
}

// Both ways of storing the codestream are recognised by content, whatever the name.
TEST(JxlFixtures, RecognisedByContent) {
    const auto dir = Scratch() / "jxl-named";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string();
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " " + png));
    for (const char* container : {"0", "1"}) {
        SCOPED_TRACE(container);
        const std::string file = (dir / (std::string("picture") + container + ".bmp")).string();
        ASSERT_TRUE(Shell("cjxl --quiet -d 0 --container=" + std::string(container) + " " + png + " " + file + ".jxl"));
        std::filesystem::rename(file + ".jxl", file);
        const auto bytes = ReadBytes(file);
        ASSERT_GE(bytes.size(), 12u);
        EXPECT_EQ(bytes[0] == 0xFF && bytes[1] == 0x0A, std::string(container) == "0") << "cjxl wrote the other kind";
        auto image = LoadImageFile(file);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Jxl);
    }
}

}  // namespace
}  // namespace picobject::test
