// Forged and broken JPEG XL and SVG files, and their bombs, are refused with their reason, the
// size before any pixel buffer. Also run under AddressSanitizer and UBSan.
#include <gtest/gtest.h>

#include <string>

#include <zlib.h>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "PeakAllocation.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes Text(const std::string& text) { return {text.begin(), text.end()}; }

// A bare codestream's signature and size header for width x height (sides up to 2^18), then
// all-default metadata: what libjxl needs for the basic information, and no picture after it.
Bytes JxlHeader(std::uint32_t width, std::uint32_t height) {
    Bytes bytes = {0xFF, 0x0A};
    std::uint64_t bits = 0;
    int count = 0;
    const auto put = [&](std::uint64_t value, int n) {
        bits |= value << count;
        count += n;
    };
    put(0, 1);                // not small
    put(2, 2), put(height - 1, 18);
    put(0, 3);                // no ratio: the width follows
    put(2, 2), put(width - 1, 18);
    put(1, 1);                // all-default metadata
    for (int i = 0; i < count; i += 8) bytes.push_back(static_cast<std::uint8_t>(bits >> i));
    return bytes;
}

// An SVG root of that size around the drawing.
Bytes SvgOfSize(const std::string& attributes, const std::string& inside = "<rect width=\"10\" height=\"10\"/>") {
    return Text(R"(<svg xmlns="http://www.w3.org/2000/svg" )" + attributes + ">" + inside + "</svg>");
}

// gzip of a document whose root opens at once and whose white space then goes on for `spaces`.
Bytes GzipBomb(std::size_t spaces) {
    const std::string head = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="8">)";
    z_stream z{};
    deflateInit2(&z, 1, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    Bytes out(1 << 20);
    const std::string block(1 << 20, ' ');
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    const auto feed = [&](const std::string& text, int flush) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(text.data()));
        z.avail_in = static_cast<uInt>(text.size());
        while (z.avail_in > 0 || flush == Z_FINISH) {
            if (z.avail_out == 0) {
                const std::size_t used = out.size();
                out.resize(used * 2);
                z.next_out = out.data() + used;
                z.avail_out = static_cast<uInt>(out.size() - used);
            }
            if (deflate(&z, flush) == Z_STREAM_END) break;
        }
    };
    feed(head, Z_NO_FLUSH);
    for (std::size_t n = 0; n < spaces; n += block.size()) feed(block, Z_NO_FLUSH);
    feed("</svg>", Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

// Nested uses, each drawing the one before ten times: 10^9 rectangles from a few lines.
Bytes UseBomb() {
    std::string inside = R"(<defs><rect id="u0" width="1" height="1"/>)";
    for (int level = 1; level <= 9; ++level) {
        inside += "<g id=\"u" + std::to_string(level) + "\">";
        for (int i = 0; i < 10; ++i) inside += "<use href=\"#u" + std::to_string(level - 1) + "\"/>";
        inside += "</g>";
    }
    return SvgOfSize(R"(width="10" height="10")", inside + "</defs><use href=\"#u9\"/>");
}

// Entities of entities: a billion "lol"s from a few lines.
Bytes EntityBomb() {
    std::string doctype = "<?xml version=\"1.0\"?><!DOCTYPE svg [<!ENTITY a0 \"lol\">";
    for (int level = 1; level <= 9; ++level) {
        doctype += "<!ENTITY a" + std::to_string(level) + " \"";
        for (int i = 0; i < 10; ++i) doctype += "&a" + std::to_string(level - 1) + ";";
        doctype += "\">";
    }
    return Text(doctype + "]><svg xmlns=\"http://www.w3.org/2000/svg\" width=\"10\" height=\"10\"><text>&a9;</text></svg>");
}

TEST(JxlSvgForged, RefusedWithTheirReason) {
    struct Case {
        const char* what;
        Bytes file;
        ImageErrc code;
        Format format;
        const char* text;  // Describe's text starts so
    };
    const Bytes compressed = GzipBomb(1 << 16);
    const Case cases[] = {
        {"a JPEG XL over the pixel limit", JxlHeader(20000, 20000), ImageErrc::TooLarge, Format::Jxl,
         "JXL: 20000 x 20000 is larger than the 268-megapixel limit"},
        {"a JPEG XL of 100000 x 100000", JxlHeader(100000, 100000), ImageErrc::TooLarge, Format::Jxl,
         "JXL: 100000 x 100000 is larger than the 268-megapixel limit"},
        {"a JPEG XL header and no picture after it", JxlHeader(64, 64), ImageErrc::Truncated, Format::Jxl,
         "JXL: the file ends at byte"},
        {"a JPEG XL signature and nothing else", {0xFF, 0x0A}, ImageErrc::Truncated, Format::Jxl,
         "JXL: the file ends at byte 2"},
        {"an SVG of 10^6 x 10^6 units", SvgOfSize(R"(width="1000000" height="1000000")"), ImageErrc::TooLarge,
         Format::Svg, "SVG: 1000000 x 1000000 is larger than the 268-megapixel limit"},
        {"an SVG whose viewBox is 10^6 x 10^6", SvgOfSize(R"(viewBox="0 0 1000000 1000000")"), ImageErrc::TooLarge,
         Format::Svg, "SVG: 1000000 x 1000000 is larger than the 268-megapixel limit"},
        {"an SVG of 10^20 x 10^20 pixels", SvgOfSize(R"(width="1e20" height="1e20")"), ImageErrc::TooLarge,
         Format::Svg, "SVG: "},
        {"an SVG that gives no size and draws nothing", SvgOfSize("", ""), ImageErrc::Unsupported, Format::Svg,
         "SVG: the document gives no size and draws nothing"},
        {"an SVG whose elements do not close", Text(R"(<svg xmlns="http://www.w3.org/2000/svg"><g><rect/></svg>)"),
         ImageErrc::Corrupt, Format::Svg, "SVG: librsvg: the document cannot be read"},
        {"a compressed SVG that unpacks to 130 MiB", GzipBomb(std::size_t{130} << 20), ImageErrc::TooLarge,
         Format::Svg, "SVG: the compressed document unpacks to more than 128 MiB"},
        {"a compressed SVG cut short", Bytes(compressed.begin(), compressed.begin() + 60),
         ImageErrc::Truncated, Format::Svg, "SVG: the file ends at byte 60"},
        {"an SVG whose entities unpack to a billion words", EntityBomb(), ImageErrc::Corrupt, Format::Svg,
         "SVG: librsvg: the document cannot be read"},
        {"an SVG whose uses draw a billion shapes", UseBomb(), ImageErrc::Corrupt, Format::Svg,
         "SVG: librsvg: the document cannot be drawn"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ResetPeakAllocation();
        const auto image = LoadImageBytes(c.file);
        ASSERT_FALSE(image);
        EXPECT_EQ(image.error.code, c.code) << Describe(image.error);
        EXPECT_EQ(image.error.format, c.format);
        EXPECT_TRUE(Describe(image.error).starts_with(c.text)) << Describe(image.error);
        // Nothing of the picture's size was made: at most the file and what its text unpacks to.
        EXPECT_LT(PeakAllocation(), (std::size_t{129} << 20) + c.file.size()) << c.what;
        if (c.code == ImageErrc::TooLarge && c.format == Format::Jxl) {
            EXPECT_LT(PeakAllocation(), 256 * 1024 + c.file.size());
        }
    }
}

// Cut anywhere, a good JPEG XL file is refused (never a crash, never half a picture).
TEST(JxlSvgForged, EveryCutOfAGoodJxlIsRefused) {
    const auto dir = Scratch() / "jxl-cut";
    std::filesystem::create_directories(dir);
    const std::string made = WriteMadeSource(dir), png = (dir / "made.png").string();
    ASSERT_TRUE(Shell("convert " + MadeSourceInput(made) + " " + png));
    for (const char* options : {"-d 0", "-d 1 --container=1"}) {
        SCOPED_TRACE(options);
        const std::string jxl = (dir / "cut.jxl").string();
        ASSERT_TRUE(Shell(std::string("cjxl --quiet ") + options + " " + png + " " + jxl));
        const Bytes file = ReadBytes(jxl);
        ASSERT_TRUE(LoadImageBytes(file));
        for (std::size_t n = 1; n < file.size(); ++n) {
            const auto image = LoadImageBytes(std::span(file.data(), n));
            EXPECT_FALSE(image) << n;
            if (!image && n > 12) {
                EXPECT_EQ(image.error.format, Format::Jxl) << n << " " << Describe(image.error);
            }
        }
    }
}

}  // namespace
}  // namespace picobject::test
