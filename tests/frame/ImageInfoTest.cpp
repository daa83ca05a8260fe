#include "frame/ImageInfo.h"

#include <gtest/gtest.h>

namespace {

using frame::DescribeImage;
using frame::LoaderState;

struct Case {
    const char* what;
    LoaderState state;
    int glyph;
    const char* text;  // null: the pane keeps its text
};

class DescribeImageTest : public testing::TestWithParam<Case> {};

TEST_P(DescribeImageTest, GlyphAndText) {
    const Case& c = GetParam();
    int asked = 0;
    const frame::ImageInfo info = DescribeImage(c.state, [&] {
        ++asked;
        return frame::ImageFigures{640, 480, 24};
    });
    EXPECT_EQ(info.glyph, c.glyph);
    if (c.text) {
        ASSERT_TRUE(info.text.has_value());
        EXPECT_EQ(*info.text, c.text);
    } else {
        EXPECT_FALSE(info.text.has_value()) << *info.text;
    }
    // The library is asked only for a picture of a known type, never during a load.
    EXPECT_EQ(asked, c.glyph < frame::kGlyphBusy ? 1 : 0);
}

LoaderState Shown(const char* path) { return {false, false, "", path}; }

INSTANTIATE_TEST_SUITE_P(
    Paths, DescribeImageTest,
    testing::Values(
        Case{"jpeg", Shown("/pics/CAT.JPG"), 2, "JPG 640:480  24 Bpp"},
        Case{"lower case", Shown("/pics/cat.tif"), 5, "TIF 640:480  24 Bpp"},
        Case{"bmp", Shown("/pics/cat.bmp"), 0, "BMP 640:480  24 Bpp"},
        Case{"gif", Shown("/pics/cat.gif"), 1, "GIF 640:480  24 Bpp"},
        Case{"pcx", Shown("/pics/cat.Pcx"), 3, "PCX 640:480  24 Bpp"},
        Case{"targa", Shown("/pics/cat.tga"), 4, "TGA 640:480  24 Bpp"},
        Case{"folder with a dot: the later name wins", Shown("/my.bmp/cat.jpg"), 2, "JPG 640:480  24 Bpp"},
        Case{"TIFF folder holding a BMP: TIF comes later", Shown("/a.tiff/x.bmp"), 5, "TIF 640:480  24 Bpp"},
        Case{"a name before the first dot does not count", Shown("/bmp/cat.gif"), 1, "GIF 640:480  24 Bpp"},
        Case{"without a dot the whole path counts", Shown("/pcx/readme"), 3, "PCX 640:480  24 Bpp"},
        Case{"no type", Shown("/pics/README"), 8, nullptr},
        Case{"dotted folder, no type", Shown("/pics.old/README"), 8, nullptr},
        Case{"nothing shown yet", Shown(""), 8, nullptr},
        Case{"non-ASCII name", Shown("/fotos/\xc3\xa9t\xc3\xa9.jpg"), 2, "JPG 640:480  24 Bpp"},
        Case{"loading", LoaderState{true, false, "", "/pics/cat.jpg"}, 6, nullptr},
        Case{"loading after a failure", LoaderState{true, true, "Error loading image", "/pics/cat.jpg"}, 6,
             nullptr},
        Case{"failed load", LoaderState{false, true, "Error loading image", "/pics/cat.jpg"}, 7,
             "Error loading image"},
        Case{"library failure", LoaderState{false, true, "Library error", "/pics/README"}, 7, "Library error"}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

TEST(InfoText, FiguresAsTheLibraryGivesThem) {
    EXPECT_EQ(frame::InfoText("BMP", {4000, 3000, 8}), "BMP 4000:3000  8 Bpp");
    EXPECT_EQ(frame::InfoText("GIF", {0, 0, 0}), "GIF 0:0  0 Bpp");
}

}  // namespace
