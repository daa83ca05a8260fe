#include "frame/ImageInfo.h"

#include <gtest/gtest.h>

namespace {

using frame::DescribeImage;
using frame::ImageFigures;
using frame::ImageInfo;
using frame::LoaderState;

struct Case {
    const char* what;
    LoaderState state;
    std::optional<ImageFigures> shown;  // what the library says of the picture on screen
    int glyph;
    const char* text;  // null: the pane keeps its text
    bool asks;         // whether the library is asked at all
};

class DescribeImageTest : public testing::TestWithParam<Case> {};

TEST_P(DescribeImageTest, GlyphAndText) {
    const Case& c = GetParam();
    int asked = 0;
    const frame::ImageInfo info = DescribeImage(c.state, [&] {
        ++asked;
        return c.shown;
    });
    EXPECT_EQ(info.glyph, c.glyph);
    if (c.text) {
        ASSERT_TRUE(info.text.has_value());
        EXPECT_EQ(*info.text, c.text);
    } else {
        EXPECT_FALSE(info.text.has_value()) << *info.text;
    }
    EXPECT_EQ(asked, c.asks ? 1 : 0);
}

constexpr LoaderState kIdle{false, false, ""};
ImageFigures Picture(int format, int bits = 24) { return {640, 480, bits, format}; }

// The library's format codes (0 BMP, 1 GIF, 2 PCX, 3 TGA, 4 JPG, 5 TIF, 6 PNG, 7 WEBP, 8 AVIF, 9 HEIC,
// 10 JXL, 11 SVG) against the glyph strip's order (BMP, GIF, JPG, PCX, TGA, TIF, then the states,
// then PNG, WEBP, AVIF, HEIC, JXL, SVG).
INSTANTIATE_TEST_SUITE_P(
    States, DescribeImageTest,
    testing::Values(
        Case{"bmp", kIdle, Picture(0), 0, "BMP 640:480  24 Bpp", true},
        Case{"gif", kIdle, Picture(1, 8), 1, "GIF 640:480  8 Bpp", true},
        Case{"pcx", kIdle, Picture(2), 3, "PCX 640:480  24 Bpp", true},
        Case{"targa", kIdle, Picture(3, 32), 4, "TGA 640:480  32 Bpp", true},
        Case{"jpeg", kIdle, Picture(4), 2, "JPG 640:480  24 Bpp", true},
        Case{"tiff", kIdle, Picture(5, 1), 5, "TIF 640:480  1 Bpp", true},
        Case{"png", kIdle, Picture(6, 32), 9, "PNG 640:480  32 Bpp", true},
        Case{"webp", kIdle, Picture(7, 24), 10, "WEBP 640:480  24 Bpp", true},
        Case{"avif", kIdle, Picture(8, 32), 11, "AVIF 640:480  32 Bpp", true},
        Case{"heic", kIdle, Picture(9, 24), 12, "HEIC 640:480  24 Bpp", true},
        Case{"jxl", kIdle, Picture(10, 8), 13, "JXL 640:480  8 Bpp", true},
        Case{"svg", kIdle, Picture(11, 32), 14, "SVG 640:480  32 Bpp", true},
        Case{"nothing shown", kIdle, std::nullopt, 8, nullptr, true},
        Case{"a code the strip has no glyph for", kIdle, Picture(12), 8, nullptr, true},
        Case{"loading", LoaderState{true, false, ""}, Picture(4), 6, nullptr, false},
        Case{"loading after a failure", LoaderState{true, true, "Error loading image"}, Picture(4), 6, nullptr,
             false},
        Case{"failed load", LoaderState{false, true, "Error loading image"}, Picture(4), 7, "Error loading image",
             false},
        Case{"library failure", LoaderState{false, true, "Library error"}, std::nullopt, 7, "Library error", false}),
    [](const testing::TestParamInfo<Case>& info) { return "case" + std::to_string(info.index); });

// The information pane is narrow: it names the failure, and the first pane says why.
TEST(DescribeImage, AFailureWithItsReasonGoesWholeToTheFirstPane) {
    const auto none = []() -> std::optional<ImageFigures> { return std::nullopt; };
    const std::string why = "Error loading image: 30000 x 30000 is larger than the 268-megapixel limit";
    const ImageInfo failed = DescribeImage(LoaderState{false, true, why}, none);
    EXPECT_EQ(failed.text, "Error loading image");
    EXPECT_EQ(failed.failure, why);
    EXPECT_EQ(DescribeImage(LoaderState{false, true, "Library error"}, none).failure, "Library error");
    EXPECT_FALSE(DescribeImage(kIdle, [] { return std::optional<ImageFigures>(Picture(4)); }).failure);
    EXPECT_FALSE(DescribeImage(LoaderState{true, true, why}, none).failure) << "loading again";
}

TEST(InfoText, FiguresAsTheLibraryGivesThem) {
    EXPECT_EQ(frame::InfoText("BMP", {4000, 3000, 8}), "BMP 4000:3000  8 Bpp");
    EXPECT_EQ(frame::InfoText("GIF", {0, 0, 0}), "GIF 0:0  0 Bpp");
}

}  // namespace
