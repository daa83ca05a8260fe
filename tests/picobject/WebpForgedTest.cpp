// Forged and broken WebP files are refused with their reason, the canvas size before any buffer.
// Also run under AddressSanitizer and UBSan.
#include <gtest/gtest.h>

#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void PutLe(Bytes& b, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// A RIFF WebP holding only an extended header (VP8X) for a canvas of width x height, then `rest`.
Bytes ExtendedHeader(std::uint32_t width, std::uint32_t height, std::uint8_t flags, const Bytes& rest) {
    Bytes chunk = {'V', 'P', '8', 'X'};
    PutLe(chunk, 10, 4);
    chunk.insert(chunk.end(), {flags, 0, 0, 0});
    PutLe(chunk, width - 1, 3);
    PutLe(chunk, height - 1, 3);
    chunk.insert(chunk.end(), rest.begin(), rest.end());
    Bytes file = {'R', 'I', 'F', 'F'};
    PutLe(file, static_cast<std::uint32_t>(4 + chunk.size()), 4);
    file.insert(file.end(), {'W', 'E', 'B', 'P'});
    file.insert(file.end(), chunk.begin(), chunk.end());
    return file;
}

TEST(WebpForged, RefusedWithTheirReason) {
    constexpr std::uint8_t kAnimation = 0x02, kAlpha = 0x10;
    struct Case {
        const char* what;
        Bytes file;
        ImageErrc code;
        const char* text;  // Describe's whole text, or its start
    };
    const Case cases[] = {
        // Under libwebp's own bound of 2^32 pixels, over ours.
        {"a canvas over the pixel limit", ExtendedHeader(30000, 30000, kAlpha, {}), ImageErrc::TooLarge,
         "WEBP: 30000 x 30000 is larger than the 268-megapixel limit"},
        {"an animation's canvas over the limit",
         ExtendedHeader(20000, 20000, kAnimation, {'A', 'N', 'I', 'M', 6, 0, 0, 0, 0, 0, 0, 0, 0, 0}),
         ImageErrc::TooLarge, "WEBP: 20000 x 20000 is larger than the 268-megapixel limit"},
        {"a header and no picture after it", ExtendedHeader(64, 64, 0, {}), ImageErrc::Truncated,
         "WEBP: the file ends at byte 30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto image = LoadImageBytes(c.file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error.code, c.code) << Describe(image.error);
        EXPECT_EQ(image.error.format, Format::Webp);
        EXPECT_TRUE(Describe(image.error).starts_with(c.text)) << Describe(image.error);
    }
}

// Cut anywhere, a good file is refused (never a crash, never half a picture).
TEST(WebpForged, EveryCutOfAGoodFileIsRefused) {
    const auto dir = Scratch() / "webp-cut";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string();
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " " + png));
    for (const char* options : {"-lossless", "-q 70"}) {
        SCOPED_TRACE(options);
        const std::string webp = (dir / "cut.webp").string();
        ASSERT_TRUE(Shell(std::string("cwebp -quiet ") + options + " " + png + " -o " + webp));
        const Bytes file = ReadBytes(webp);
        ASSERT_TRUE(LoadImageBytes(file));
        for (std::size_t n = 1; n < file.size(); ++n) EXPECT_FALSE(LoadImageBytes(std::span(file.data(), n))) << n;
    }
}

}  // namespace
}  // namespace picobject::test
