// SVG documents written here, drawn by librsvg through the library and compared with
// rsvg-convert's PNG of the same document.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
}

std::vector<std::uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

// Opaque and half-clear shapes, a gradient, a stroke and a clear background.
constexpr const char* kDrawing =
    R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="61" height="37" viewBox="0 0 122 74">)svg"
    R"svg(<defs><linearGradient id="g" x1="0" x2="1"><stop offset="0" stop-color="#f00"/>)svg"
    R"svg(<stop offset="1" stop-color="#00f" stop-opacity="0.3"/></linearGradient></defs>)svg"
    R"svg(<rect x="4" y="4" width="60" height="40" fill="url(#g)"/>)svg"
    R"svg(<circle cx="80" cy="40" r="30" fill="#2a9" fill-opacity="0.55" stroke="#630" stroke-width="5"/>)svg"
    R"svg(<path d="M10 70 L60 50 L110 70 Z" fill="#fc0"/></svg>)svg";

// rsvg-convert's reading of an SVG file as R, G, B, A rows, and its size.
std::vector<std::uint8_t> RsvgConvert(const std::string& svg, int& width, int& height) {
    const std::string png = svg + ".png", rgba = svg + ".rgba", size = svg + ".size";
    if (!Shell("rsvg-convert " + svg + " -o " + png) || !Shell("convert " + png + " -depth 8 rgba:" + rgba) ||
        !Shell("identify -format '%w %h' " + png + " > " + size))
        return {};
    std::ifstream(size) >> width >> height;
    return ReadBytes(rgba);
}

TEST(SvgFixtures, DrawnAsRsvgConvertDrawsIt) {
    const auto dir = Scratch() / "svg";
    std::filesystem::create_directories(dir);
    const std::string svg = (dir / "drawing.svg").string();
    WriteText(svg, kDrawing);
    int width = 0, height = 0;
    const auto theirs = RsvgConvert(svg, width, height);
    ASSERT_EQ(width, 61);
    ASSERT_EQ(height, 37);
    // The same document compressed, as .svgz is.
    ASSERT_TRUE(Shell("gzip -c " + svg + " > " + svg + "z"));
    for (const std::string& file : {svg, svg + "z"}) {
        SCOPED_TRACE(file);
        auto image = LoadImageFile(file);
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->source, Format::Svg);
        EXPECT_EQ(image->bits, 32);
        ASSERT_EQ(image->width, width);
        ASSERT_EQ(image->height, height);
        EXPECT_EQ(CountDifferences(*image, theirs, 1), 0);
        EXPECT_EQ(Rgba8(*image, 0, 0)[3], 0) << "the background stays clear";
    }
}

// The document's own size: its width and height in any unit (96 pixels an inch), one of them with
// the viewBox's proportions, the viewBox alone, or what it draws from its origin.
TEST(SvgFixtures, DrawnAtTheDocumentsOwnSize) {
    const struct {
        const char* what;
        const char* root;  // the attributes of <svg>
        int width, height;
    } cases[] = {
        {"pixels", R"(width="40" height="30")", 40, 30},
        {"pixels with a viewBox", R"(width="40px" height="30px" viewBox="0 0 400 300")", 40, 30},
        {"inches and centimetres", R"(width="1in" height="2.54cm")", 96, 96},
        {"points and millimetres", R"(width="72pt" height="25.4mm")", 96, 96},
        {"a fractional size, rounded up", R"(width="20.5" height="10.2")", 21, 11},
        {"the viewBox alone", R"(viewBox="0 0 24 12")", 24, 12},
        {"the width and the viewBox's proportions", R"(width="2in" viewBox="0 0 24 12")", 192, 96},
        {"the height and the viewBox's proportions", R"(height="48" viewBox="0 0 24 12")", 96, 48},
        {"percentages and a viewBox", R"(width="100%" height="100%" viewBox="0 0 50 20")", 50, 20},
        {"no size: what it draws from its origin", "", 95, 45},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string svg = std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" )") + c.root +
                                R"(><rect x="5" y="5" width="90" height="40" fill="#08f"/></svg>)";
        auto image = LoadImageBytes(Text(svg));
        ASSERT_TRUE(image) << Describe(image.error);
        EXPECT_EQ(image->width, c.width);
        EXPECT_EQ(image->height, c.height);
    }
}

// An XML document whose root is <svg> is an SVG whatever comes before the root and whatever the
// file's name; other XML is not.
TEST(SvgFixtures, RecognisedByContent) {
    const std::string root = R"(<svg xmlns="http://www.w3.org/2000/svg" width="8" height="4"/>)";
    const struct {
        const char* what;
        std::string text;
        bool svg;
    } cases[] = {
        {"the root alone", root, true},
        {"an XML declaration", "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n" + root, true},
        {"a byte order mark and white space", "\xEF\xBB\xBF \r\n\t" + root, true},
        {"comments and a processing instruction",
         "<?xml version=\"1.0\"?><!-- made <by> hand --><?xml-stylesheet href=\"a.css\"?>\n<!---->" + root, true},
        {"a DOCTYPE", "<!DOCTYPE svg PUBLIC \"-//W3C//DTD SVG 1.1//EN\" \"http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd\">" + root,
         true},
        {"a DOCTYPE with entities holding '>'",
         "<?xml version=\"1.0\"?>\n<!DOCTYPE svg [ <!ENTITY ns \"http://www.w3.org/2000/svg\"> <!ENTITY arrow \"'->'\"> ]>\n"
         "<svg xmlns=\"&ns;\" width=\"8\" height=\"4\"/>",
         true},
        {"a prefixed root", R"(<svg:svg xmlns:svg="http://www.w3.org/2000/svg" width="8" height="4"/>)", true},
        {"another root", R"(<?xml version="1.0"?><html><svg width="8" height="4"/></html>)", false},
        {"a root named like svg", R"(<svgfont width="8" height="4"/>)", false},
        {"text", "svg width=8 height=4", false},
    };
    const auto dir = Scratch() / "svg-named";
    std::filesystem::create_directories(dir);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const auto file = dir / "picture.jpg";
        WriteText(file, c.text);
        const auto image = LoadImageFile(file.string());
        if (c.svg) {
            ASSERT_TRUE(image) << Describe(image.error);
            EXPECT_EQ(image->source, Format::Svg);
            EXPECT_EQ(image->width, 8);
        } else {
            EXPECT_FALSE(image);
            EXPECT_EQ(image.error.code, ImageErrc::UnknownFormat) << Describe(image.error);
        }
    }
}

// What the document names outside itself is not loaded, neither a picture beside it nor a file's
// URL: rsvg-convert, which reads the file where it lies, draws both.
TEST(SvgFixtures, NothingOutsideTheFileIsLoaded) {
    const auto dir = Scratch() / "svg-refs";
    std::filesystem::create_directories(dir);
    const std::string red = (dir / "red.png").string();
    ASSERT_TRUE(Shell("convert -size 20x20 xc:red " + red));
    const struct {
        const char* what;
        std::string element;
    } cases[] = {
        {"a picture beside it", R"(<image href="red.png" width="20" height="20"/>)"},
        {"a picture beside it, by xlink", R"(<image xlink:href="red.png" width="20" height="20"/>)"},
        {"a file's URL", R"(<image href="file://)" + red + R"(" width="20" height="20"/>)"},
        {"a shape of another document", R"(<use href="shapes.svg#square"/>)"},
    };
    WriteText(dir / "shapes.svg",
              R"(<svg xmlns="http://www.w3.org/2000/svg"><rect id="square" width="20" height="20" fill="red"/></svg>)");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string svg = (dir / "refers.svg").string();
        WriteText(svg, R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" )"
                       R"(width="20" height="20">)" +
                           c.element + "</svg>");
        int width = 0, height = 0;
        const auto theirs = RsvgConvert(svg, width, height);
        ASSERT_EQ(theirs.size(), 20u * 20u * 4u);
        ASSERT_EQ(theirs[3], 255) << "rsvg-convert draws what the document names";
        auto image = LoadImageFile(svg);
        ASSERT_TRUE(image) << Describe(image.error);
        ASSERT_EQ(image->width, 20);
        int drawn = 0;
        for (int y = 0; y < image->height; ++y)
            for (int x = 0; x < image->width; ++x) drawn += Rgba8(*image, x, y)[3] != 0;
        EXPECT_EQ(drawn, 0);
    }
}

}  // namespace
}  // namespace picobject::test
