// WebP files made by cwebp and img2webp while the test runs, against dwebp's reading of them.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

// dwebp's PAM: a text header up to ENDHDR, then R, G, B, A rows.
std::vector<std::uint8_t> PamPixels(const std::vector<std::uint8_t>& pam) {
    const std::string text(pam.begin(), pam.end());
    const std::size_t end = text.find("ENDHDR\n");
    if (end == std::string::npos) return {};
    return {pam.begin() + static_cast<std::ptrdiff_t>(end + 7), pam.end()};
}

struct Case {
    const char* name;
    const char* source;   // made.png, or opaque.png with no alpha
    const char* command;  // the encoder, given the source then the output
    int bits;
    int tolerance;  // what dwebp's colours may differ by under partial alpha (premultiplication)
};

const Case kCases[] = {
    {"lossless", "made.png", "cwebp -quiet -lossless", 32, 0},
    {"lossless-opaque", "opaque.png", "cwebp -quiet -lossless", 24, 0},
    {"lossy", "opaque.png", "cwebp -quiet -q 80", 24, 0},
    {"lossy-alpha", "made.png", "cwebp -quiet -q 80 -alpha_q 100", 32, 0},
    {"animation", "made.png", "img2webp -lossless -d 100", 32, 0},
};

TEST(WebpFixtures, EachAgreesWithDwebp) {
    const auto dir = Scratch() / "webp";
    std::filesystem::create_directories(dir);
    ASSERT_TRUE(WriteMadePngs(dir));
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        const std::string source = (dir / c.source).string();
        const std::string webp = (dir / (std::string(c.name) + ".webp")).string();
        const std::string pam = webp + ".pam";
        const bool animation = std::string(c.name) == "animation";
        // An animation of the picture and its negative: the first frame is what shows.
        if (animation) {
            const std::string second = (dir / "negative.png").string();
            ASSERT_TRUE(Shell("convert " + source + " -negate " + second));
            ASSERT_TRUE(Shell(std::string(c.command) + " " + source + " " + second + " -o " + webp));
            ASSERT_TRUE(Shell("webpmux -get frame 1 " + webp + " -o " + webp + ".frame1"));
            ASSERT_TRUE(Shell("dwebp -quiet " + webp + ".frame1 -pam -o " + pam));
        } else {
            ASSERT_TRUE(Shell(std::string(c.command) + " " + source + " -o " + webp));
            ASSERT_TRUE(Shell("dwebp -quiet " + webp + " -pam -o " + pam));
        }
        auto image = LoadImageFile(webp);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Webp);
        EXPECT_EQ(image->bits, c.bits);
        ASSERT_EQ(image->width, kMadeWidth);
        ASSERT_EQ(image->height, kMadeHeight);
        const auto theirs = PamPixels(ReadBytes(pam));
        ASSERT_EQ(theirs.size(), static_cast<std::size_t>(kMadeWidth * kMadeHeight * 4));
        EXPECT_EQ(CountDifferences(*image, theirs, c.tolerance), 0);
        ExpectCleanPadding(*image);
    }
}

}  // namespace
}  // namespace picobject::test
