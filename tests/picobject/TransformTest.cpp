#include "picobject/Transform.h"

#include <gtest/gtest.h>

#include "TestPictures.h"

namespace picobject {
namespace {

using test::FromValues;
using test::ValueAt;
using test::Values;
using Rows = std::vector<std::vector<std::uint32_t>>;

// Six distinct raw values per depth for the picture  a b c / d e f.  (1 bit: a pattern that
// still tells every turn and mirror apart.)
struct DepthCase {
    int bits;
    std::uint32_t a, b, c, d, e, f;
};

const DepthCase kDepths[] = {
    {1, 1, 0, 0, 1, 1, 0},
    {4, 1, 2, 3, 4, 5, 15},
    {8, 10, 20, 30, 40, 50, 255},
    {16, 0x0001, 0x7C00, 0x03E0, 0x1234, 0x7FFF, 0x0421},
    {24, 0x010203, 0x040506, 0x070809, 0x0A0B0C, 0x0D0E0F, 0xFFFEFD},
    {32, 0x01020304, 0x05060708, 0x090A0B0C, 0x0D0E0F10, 0xFF000011, 0x80808080},
};

class TransformByDepth : public ::testing::TestWithParam<DepthCase> {
protected:
    Image Picture() const {
        const DepthCase& p = GetParam();
        Image image = FromValues(p.bits, {{p.a, p.b, p.c}, {p.d, p.e, p.f}}, {{1, 2, 3}, {4, 5, 6}});
        image.source = Format::Tga;
        return image;
    }
};

TEST_P(TransformByDepth, RotatesClockwiseAndMirrors) {
    const DepthCase& p = GetParam();
    struct Expect {
        int degrees;  // 0: Reverse
        Rows rows;
    };
    const Expect expects[] = {
        {90, {{p.d, p.a}, {p.e, p.b}, {p.f, p.c}}},
        {180, {{p.f, p.e, p.d}, {p.c, p.b, p.a}}},
        {270, {{p.c, p.f}, {p.b, p.e}, {p.a, p.d}}},
        {0, {{p.c, p.b, p.a}, {p.f, p.e, p.d}}},
    };
    for (const Expect& e : expects) {
        SCOPED_TRACE(e.degrees);
        Image image = Picture();
        if (e.degrees == 0) Reverse(image);
        else ASSERT_TRUE(Rotate(image, e.degrees));
        EXPECT_EQ(Values(image), e.rows);
        EXPECT_EQ(image.bits, p.bits);
        EXPECT_EQ(image.stride, Image::StrideFor(image.width, p.bits));
        EXPECT_EQ(image.palette, Picture().palette);
        EXPECT_EQ(image.source, Format::Tga);
    }
}

// Pictures larger than the copy tiles and with rows that end inside a byte.
TEST_P(TransformByDepth, LargePicturesMoveEveryPixel) {
    const int bits = GetParam().bits;
    const int w = 70, h = 67;
    Rows rows(h, std::vector<std::uint32_t>(w));
    std::uint32_t seed = 12345;
    const std::uint32_t mask = bits == 32 ? 0xFFFFFFFFu : (1u << bits) - 1;
    for (auto& row : rows)
        for (auto& v : row) v = (seed = seed * 1103515245u + 12345u) >> 3 & mask;
    const Image original = FromValues(bits, rows);

    Image turned = original;
    ASSERT_TRUE(Rotate(turned, 90));
    ASSERT_EQ(turned.width, h);
    ASSERT_EQ(turned.height, w);
    for (int y = 0; y < w; ++y)
        for (int x = 0; x < h; ++x) ASSERT_EQ(ValueAt(turned, x, y), rows[h - 1 - x][y]) << x << "," << y;
    ASSERT_TRUE(Rotate(turned, 270));
    EXPECT_EQ(Values(turned), rows);

    Image mirrored = original;
    Reverse(mirrored);
    Reverse(mirrored);
    EXPECT_EQ(mirrored.pixels, original.pixels);  // padding bytes stay clean too
}

TEST_P(TransformByDepth, RefusesOtherAngles) {
    for (int degrees : {0, 45, -90, 360}) {
        Image image = Picture();
        EXPECT_FALSE(Rotate(image, degrees)) << degrees;
        EXPECT_EQ(image.pixels, Picture().pixels);
        EXPECT_EQ(image.width, 3);
    }
}

INSTANTIATE_TEST_SUITE_P(Depths, TransformByDepth, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::to_string(info.param.bits) + "bits"; });

TEST(Invert, NegatesColourChannelsAndKeepsAlpha) {
    struct Case {
        int bits;
        std::uint32_t value, inverted;
    };
    const Case cases[] = {
        {16, 0x0000, 0x7FFF},
        {16, 0x7C1F, 0x03E0},
        {24, 0x102030, 0xEFDFCF},
        {32, 0x80102030, 0x80EFDFCF},
        {32, 0x00FFFFFF, 0x00000000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        Image image = FromValues(c.bits, {{c.value, c.value}});
        Invert(image);
        EXPECT_EQ(Values(image), (Rows{{c.inverted, c.inverted}}));
    }
}

TEST(Invert, PalettePicturesInvertThePaletteNotTheIndexes) {
    for (int bits : {1, 4, 8}) {
        SCOPED_TRACE(bits);
        // Index 1 lies past the end of the one-entry palette: it reads as black, so becomes white.
        Image image = FromValues(bits, {{0, 1, 0}}, {{10, 200, 0}});
        Invert(image);
        EXPECT_EQ(Values(image), (Rows{{0, 1, 0}}));
        EXPECT_EQ(test::ColourAt(image, 0, 0), (Rgb{245, 55, 255}));
        EXPECT_EQ(test::ColourAt(image, 1, 0), (Rgb{255, 255, 255}));
        EXPECT_EQ(image.bits, bits);
    }
}

TEST(Transform, EmptyPictureIsLeftAlone) {
    Image image;
    EXPECT_FALSE(Rotate(image, 90));
    Reverse(image);
    Invert(image);
    EXPECT_TRUE(image.empty());
    EXPECT_TRUE(image.pixels.empty());
}

}  // namespace
}  // namespace picobject
