// Embedded colour profiles: the transform to sRGB for the screen (values as ImageMagick's
// `-profile sRGB.icc` gives them), a profile that cannot be used ignored, and the profile kept
// by the operations and written back by the formats that carry one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "picobject/Depth.h"
#include "picobject/IccProfile.h"
#include "picobject/ImageFile.h"
#include "picobject/Palettes.h"
#include "picobject/Resample.h"
#include "picobject/SrgbTransform.h"
#include "picobject/Transform.h"
#include "TestPictures.h"
#include "support/TempFolder.h"

namespace picobject {
namespace {

const std::string kIcc = "/usr/share/color/icc/";

std::vector<std::uint8_t> Profile(const std::string& name) {
    std::ifstream in(kIcc + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

const std::vector<std::uint8_t>& AdobeRgb() {
    static const std::vector<std::uint8_t> profile = Profile("compatibleWithAdobeRGB1998.icc");
    return profile;
}

TEST(ColourProfile, ConvertsToSrgbAsImageMagickDoes) {
    ASSERT_FALSE(AdobeRgb().empty()) << "icc-profiles-free is not installed";
    const struct {
        const char* profile;
        PixelLayout layout;
        std::vector<std::uint8_t> in, out;
    } cases[] = {
        // R, G, B: Adobe RGB's green and pink are outside and inside sRGB's gamut.
        {"compatibleWithAdobeRGB1998.icc", PixelLayout::Rgb, {32, 160, 64, 208, 64, 144}, {0, 161, 52, 240, 61, 147}},
        // B, G, R, A: the alpha stays.
        {"compatibleWithAdobeRGB1998.icc", PixelLayout::Bgra, {64, 160, 32, 77}, {52, 161, 0, 77}},
        // A linear grey profile: mid grey is lighter in sRGB; grey pixels stay grey.
        {"Gray.icc", PixelLayout::Rgb, {128, 128, 128}, {188, 188, 188}},
        {"Gray.icc", PixelLayout::Bgra, {128, 128, 128, 9}, {188, 188, 188, 9}},
    };
    for (const auto& c : cases) {
        const auto transform = SrgbTransform::For(Profile(c.profile), c.layout);
        ASSERT_NE(transform, nullptr) << c.profile;
        std::vector<std::uint8_t> pixels = c.in;
        transform->Apply(pixels.data(), pixels.size() / (c.layout == PixelLayout::Rgb ? 3 : 4));
        for (std::size_t i = 0; i < pixels.size(); ++i) EXPECT_NEAR(pixels[i], c.out[i], 2) << c.profile << " byte " << i;
    }
    // Made once per profile and layout, then shared.
    EXPECT_EQ(SrgbTransform::For(AdobeRgb(), PixelLayout::Rgb), SrgbTransform::For(AdobeRgb(), PixelLayout::Rgb));
    EXPECT_NE(SrgbTransform::For(AdobeRgb(), PixelLayout::Rgb), SrgbTransform::For(AdobeRgb(), PixelLayout::Bgra));
}

TEST(ColourProfile, AProfileThatCannotBeUsedIsIgnored) {
    std::vector<std::uint8_t> cut(AdobeRgb().begin(), AdobeRgb().begin() + 200);
    std::vector<std::uint8_t> scrambled = AdobeRgb();
    for (std::size_t i = 128; i < scrambled.size(); ++i) scrambled[i] = static_cast<std::uint8_t>(i * 37);
    const struct {
        const char* what;
        std::vector<std::uint8_t> profile;
    } cases[] = {
        {"none", {}},
        {"cut short", cut},
        {"scrambled tags", scrambled},
        {"not a profile", std::vector<std::uint8_t>(600, 0x41)},
        {"a Lab space", Profile("ITULab.icc")},
        {"sRGB itself: nothing to do", Profile("sRGB.icc")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(SrgbTransform::For(c.profile, PixelLayout::Rgb), nullptr) << c.what;
        EXPECT_EQ(SrgbTransform::For(c.profile, PixelLayout::Bgra), nullptr) << c.what;
    }
    EXPECT_EQ(ProfileDescription(AdobeRgb()), "Compatible with Adobe RGB (1998)");
    EXPECT_EQ(ProfileDescription(cut), "");
    EXPECT_EQ(ProfileDescription({}), "");
}

// Files tagged by another program (ImageMagick), in each layout its readers take apart.
TEST(ColourProfile, DecodersReadTheEmbeddedProfile) {
    TempFolder dir;
    const std::string adobe = "-profile " + kIcc + "compatibleWithAdobeRGB1998.icc";
    const struct {
        const char* name;
        std::string options;
        const char* profile;
    } cases[] = {
        {"tagged.jpg", adobe, "Compatible with Adobe RGB (1998)"},
        {"grey.jpg", "-colorspace gray -profile " + kIcc + "Gray.icc", "Gray"},
        {"tagged.png", adobe, "Compatible with Adobe RGB (1998)"},
        {"tagged.tif", adobe, "Compatible with Adobe RGB (1998)"},
        // Three colours make a 2-bit palette, read through libtiff's RGBA reader.
        {"palette.tif", "-colors 3 " + adobe, "Compatible with Adobe RGB (1998)"},
        {"tagged.webp", adobe, "Compatible with Adobe RGB (1998)"},
    };
    for (const auto& c : cases) {
        const std::string path = dir / c.name;
        const std::string command = "convert -size 40x30 gradient:'#20a040-#d04090' " + c.options + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const Result<Image> read = LoadImageFile(path);
        ASSERT_TRUE(read) << c.name;
        EXPECT_EQ(ProfileDescription(read->iccProfile), c.profile) << c.name;
    }
}

TEST(ColourProfile, OperationsKeepTheProfile) {
    Image picture = test::Colour24(6, 4, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(40 * x), 90, static_cast<std::uint8_t>(60 * y)}; });
    picture.iccProfile = AdobeRgb();
    Image turned = picture;
    ASSERT_TRUE(Rotate(turned, 90));
    Reverse(turned);
    EXPECT_EQ(turned.iccProfile, AdobeRgb()) << "turns and mirrors";
    EXPECT_EQ(Stretched(picture, 12, 3).iccProfile, AdobeRgb()) << "resize";
    // The palette's colours are still the file's colours: a depth change keeps the profile too.
    for (int bits : {8, 16, 32}) {
        Image changed = picture;
        ASSERT_TRUE(ChangeDepth(changed, bits, PaletteMethod::MedianCut)) << bits;
        EXPECT_EQ(changed.iccProfile, AdobeRgb()) << bits << " bits";
    }
}

TEST(ColourProfile, SaveWritesItBackWhereTheFormatCarriesOne) {
    const Image colour = [] {
        Image p = test::Colour24(8, 8, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(30 * x), 160, static_cast<std::uint8_t>(30 * y)}; });
        p.iccProfile = AdobeRgb();
        return p;
    }();
    Image grey = colour;
    ASSERT_TRUE(ChangeDepth(grey, 8, PaletteMethod::MedianCut));
    grey.palette = GreyPalette(256);
    grey.iccProfile = Profile("Gray.icc");
    Image alpha = colour;
    ASSERT_TRUE(ChangeDepth(alpha, 32, PaletteMethod::MedianCut));
    alpha.row(0)[3] = 10;
    const struct {
        Format format;
        const Image* picture;
        bool kept;
    } cases[] = {
        {Format::Jpeg, &colour, true}, {Format::Png, &colour, true},  {Format::Tiff, &colour, true},
        {Format::Webp, &colour, true}, {Format::Png, &alpha, true},   {Format::Webp, &alpha, true},
        {Format::Tiff, &alpha, true},  {Format::Jpeg, &grey, true},   {Format::Tiff, &grey, true},
        // Formats without a place for one, and a grey profile where the pixels are written as
        // colour (WebP) or as a palette of greys (PNG).
        {Format::Bmp, &colour, false}, {Format::Gif, &colour, false}, {Format::Webp, &grey, false},
        {Format::Png, &grey, false},
    };
    for (const auto& c : cases) {
        std::vector<std::uint8_t> file;
        ASSERT_TRUE(EncodeForSaving(*c.picture, c.format, {}, file)) << FormatName(c.format);
        const Result<Image> read = LoadImageBytes(file);
        ASSERT_TRUE(read) << FormatName(c.format);
        EXPECT_EQ(read->iccProfile, c.kept ? c.picture->iccProfile : std::vector<std::uint8_t>())
            << FormatName(c.format) << " of " << c.picture->bits << " bits";
    }
}

}  // namespace
}  // namespace picobject
