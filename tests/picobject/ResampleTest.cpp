#include "picobject/Resample.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "TestPictures.h"

namespace picobject {
namespace {

using test::ColourAt;
using test::Colour24;
using test::FromValues;

struct Size {
    int w, h;
};

const Size kTargets[] = {{1, 1}, {3, 2}, {10, 7}, {37, 40}, {64, 9}, {5, 90}, {130, 111}};

TEST(Stretch, FlatColourStaysFlat) {
    for (int bits : {24, 32}) {
        Image source = FromValues(bits, std::vector<std::vector<std::uint32_t>>(
                                            33, std::vector<std::uint32_t>(41, 0x80FE0103)));
        for (const Size& s : kTargets) {
            SCOPED_TRACE(testing::Message() << bits << " bits to " << s.w << "x" << s.h);
            Image image = source;
            ASSERT_TRUE(Stretch(image, s.w, s.h));
            ASSERT_EQ(image.width, s.w);
            ASSERT_EQ(image.height, s.h);
            EXPECT_EQ(image.bits, bits);
            for (int y = 0; y < s.h; ++y)
                for (int x = 0; x < s.w; ++x) ASSERT_EQ(test::ValueAt(image, x, y), bits == 32 ? 0x80FE0103 : 0xFE0103);
        }
    }
}

TEST(Stretch, PresentSizeLeavesThePictureAsItIs) {
    const Image pictures[] = {
        Colour24(13, 9, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(x * 19), static_cast<std::uint8_t>(y * 27), 5}; }),
        FromValues(8, {{0, 1, 2}, {2, 1, 0}}, {{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}),
        FromValues(1, {{0, 1, 1, 0, 1}}, {{0, 0, 0}, {255, 255, 255}}),
    };
    for (const Image& picture : pictures) {
        Image image = picture;
        ASSERT_TRUE(Stretch(image, picture.width, picture.height));
        EXPECT_EQ(image.bits, picture.bits);
        EXPECT_EQ(image.pixels, picture.pixels);
        EXPECT_EQ(image.palette, picture.palette);
    }
}

// A one-pixel checkerboard has no detail that survives a shrink: it must average to grey, not
// alias into stripes or a coarser board. An area average of sx by sy source pixels can differ
// from grey by half the range over the area at most.
TEST(Stretch, ShrinkingAFineCheckerboardGivesGrey) {
    const Image board = Colour24(64, 64, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>((x + y) % 2 ? 255 : 0);
        return Rgb{v, v, v};
    });
    for (const Size& s : {Size{32, 32}, Size{21, 21}, Size{10, 7}, Size{3, 50}, Size{1, 1}}) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        const double area = (64.0 / s.w) * (64.0 / s.h);
        Image image = board;
        ASSERT_TRUE(Stretch(image, s.w, s.h));
        for (int y = 0; y < s.h; ++y)
            for (int x = 0; x < s.w; ++x) ASSERT_NEAR(ColourAt(image, x, y).g, 127.5, 127.5 / area + 1) << x << "," << y;
    }
}

// Enlarging a hard edge overshoots in a cubic filter; the overshoot is clamped, never wrapped.
TEST(Stretch, EnlargingAnEdgeStaysInRangeAndMonotonic) {
    const Image edge = Colour24(8, 1, [](int x, int) {
        const auto v = static_cast<std::uint8_t>(x < 4 ? 0 : 255);
        return Rgb{v, v, v};
    });
    Image image = edge;
    ASSERT_TRUE(Stretch(image, 45, 3));
    for (int y = 0; y < 3; ++y) {
        EXPECT_EQ(ColourAt(image, 0, y).r, 0);
        EXPECT_EQ(ColourAt(image, 44, y).r, 255);
        for (int x = 1; x < 45; ++x) ASSERT_GE(ColourAt(image, x, y).r, ColourAt(image, x - 1, y).r) << x;
    }
}

// Pixel centres line up: doubling a ramp puts each new pixel a quarter step from its source.
TEST(Stretch, EnlargingARampInterpolatesBetweenCentres) {
    const Image ramp = Colour24(16, 2, [](int x, int) { return Rgb{static_cast<std::uint8_t>(40 + 10 * x), 0, 0}; });
    Image image = ramp;
    ASSERT_TRUE(Stretch(image, 32, 2));
    for (int x = 2; x < 30; ++x) EXPECT_NEAR(ColourAt(image, x, 1).r, 40 + 10 * ((x - 0.5) / 2), 0.6) << x;
}

TEST(Stretch, ShrinkingAveragesAreas) {
    // 6 columns to 4: each target pixel covers one and a half source pixels.
    Image image = Colour24(6, 1, [](int x, int) { return Rgb{static_cast<std::uint8_t>(x * 40), 0, 0}; });
    ASSERT_TRUE(Stretch(image, 4, 1));
    const int expected[] = {13, 67, 133, 187};  // (0 + 40/2)/1.5, (40/2 + 80)/1.5, ...
    for (int x = 0; x < 4; ++x) EXPECT_NEAR(ColourAt(image, x, 0).r, expected[x], 1) << x;
}

TEST(Stretch, DepthsAfterResampling) {
    struct Case {
        int bits, after;
        std::uint32_t on;  // raw value of the lit quarter
    };
    for (const Case c : {Case{1, 24, 1}, Case{4, 24, 1}, Case{8, 24, 1}, Case{16, 16, 0x7C00}}) {
        SCOPED_TRACE(c.bits);
        // The top left quarter lit: each target pixel of the half-size picture covers one quarter.
        Image image = FromValues(c.bits, {{c.on, c.on, 0, 0}, {c.on, c.on, 0, 0}, {0, 0, 0, 0}, {0, 0, 0, 0}},
                                 {{0, 0, 0}, {250, 100, 0}});
        ASSERT_TRUE(Stretch(image, 2, 2));
        EXPECT_EQ(image.bits, c.after);
        EXPECT_EQ(image.width, 2);
        EXPECT_EQ(ColourAt(image, 0, 0), c.bits == 16 ? (Rgb{31, 0, 0}) : (Rgb{250, 100, 0}));
        EXPECT_EQ(ColourAt(image, 1, 0), (Rgb{0, 0, 0}));
        EXPECT_EQ(ColourAt(image, 0, 1), (Rgb{0, 0, 0}));
    }
}

TEST(Stretch, ThreadsGiveTheSamePixels) {
    const Image picture = Colour24(300, 257, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * y), static_cast<std::uint8_t>(x ^ y), static_cast<std::uint8_t>(x + 3 * y)};
    });
    for (const Size& s : {Size{97, 1000}, Size{613, 80}}) {
        Image one = picture, many = picture;
        ASSERT_TRUE(Stretch(one, s.w, s.h, 1));
        ASSERT_TRUE(Stretch(many, s.w, s.h, 7));
        EXPECT_EQ(one.pixels, many.pixels);
    }
}

TEST(Stretch, RefusesImpossibleSizes) {
    const Image picture = Colour24(4, 4, [](int, int) { return Rgb{1, 2, 3}; });
    for (const Size& s : {Size{0, 4}, Size{4, 0}, Size{-3, 5}, Size{1 << 15, 1 << 14}}) {
        Image image = picture;
        EXPECT_FALSE(Stretch(image, s.w, s.h)) << s.w << "x" << s.h;
        EXPECT_EQ(image.width, 4);
        EXPECT_EQ(image.pixels, picture.pixels);
    }
    Image empty;
    EXPECT_FALSE(Stretch(empty, 10, 10));
}

}  // namespace
}  // namespace picobject
