// The resolution a file names, as the decoders read it and the writers keep it: printing puts a
// picture on paper at that size.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "CodecTestSupport.h"
#include "TestPictures.h"
#include "picobject/ImageFile.h"
#include "support/TempFolder.h"

namespace picobject::test {
namespace {

// Files written by ImageMagick with the density it is given.
TEST(Resolution, ReadFromWhatOtherProgramsWrite) {
    const struct {
        const char* name;
        const char* options;
        double perInch;  // 0: none named
    } cases[] = {
        {"dpi.jpg", "-units PixelsPerInch -density 300", 300},
        {"dpcm.jpg", "-units PixelsPerCentimeter -density 118", 118 * 2.54},
        {"aspect only.jpg", "-units Undefined -density 2", 0},
        {"dpi.tif", "-units PixelsPerInch -density 150", 150},
        {"dpcm.tif", "-units PixelsPerCentimeter -density 40", 40 * 2.54},
        {"dpi.bmp", "-units PixelsPerInch -density 300", 300},
        {"dpi.pcx", "-units PixelsPerInch -density 200", 200},
        {"none.gif", "", 0},
        {"none.tga", "", 0},
    };
    TempFolder dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir / c.name;
        const std::string command =
            std::string("convert -size 20x10 xc:'#336699' ") + c.options + " '" + path + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        const auto image = LoadImageFile(path);
        ASSERT_TRUE(image.has_value());
        EXPECT_NEAR(image->pixelsPerInch, c.perInch, 0.01);
    }
}

// A Save As in any format that can say it keeps the picture's resolution.
TEST(Resolution, KeptByOurWriters) {
    for (const Format format : {Format::Jpeg, Format::Tiff, Format::Bmp, Format::Pcx}) {
        SCOPED_TRACE(ExtensionFor(format));
        Image picture = Colour24(9, 5, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(20 * x), 80,
                                                                   static_cast<std::uint8_t>(40 * y)}; });
        picture.pixelsPerInch = 240;
        std::vector<std::uint8_t> bytes;
        ASSERT_TRUE(EncodeImage(picture, format, {}, bytes));
        const auto back = LoadImageBytes(bytes);
        ASSERT_TRUE(back.has_value());
        EXPECT_NEAR(back->pixelsPerInch, 240, 0.01);
    }
}

// A JPEG decoded at a reduced scale covers the same paper with fewer pixels.
TEST(Resolution, FollowsAReducedDecode) {
    TempFolder dir;
    const std::string path = dir / "big.jpg";
    ASSERT_EQ(std::system(("convert -size 400x200 xc:gray -units PixelsPerInch -density 300 '" + path + "'").c_str()), 0);
    const auto preview = LoadPreviewFile(path, {100, 50, false});
    ASSERT_TRUE(preview.has_value());
    ASSERT_LT(preview->width, 400);
    EXPECT_NEAR(preview->pixelsPerInch, 300.0 * preview->width / 400, 0.01);
}

}  // namespace
}  // namespace picobject::test
