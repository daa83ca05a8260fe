/*
 * Exercises ChangeDepth, which converts a picture in place and returns false when it refuses.
 * Pictures are built from a formula or from raw pixel values, converted, then read back as
 * colours, raw values or whole pixel buffers. Conversions that must lose nothing are compared for
 * equality, while reductions to an 8-bit palette are judged by their mean channel error against
 * the source. The tests share only constants and helper functions, so they can run in any order.
 */
#include "picobject/Depth.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "TestPictures.h"

namespace picobject {
namespace {

using test::ColourAt;
using test::Colour24;
using test::FromValues;
using test::Values;
using Rows = std::vector<std::vector<std::uint32_t>>;

constexpr PaletteMethod kMethods[] = {PaletteMethod::Popularity, PaletteMethod::MedianCut, PaletteMethod::Fixed};

// Mean absolute difference per channel: a single pixel off by 3 in one channel gives 3 / 3 = 1.0.
// The loops follow the size of a, so b must be at least as large, and a must not be empty or the
// division is 0 / 0. Neither may be a 16-bit picture when the other is not, because ColourAt gives
// 5-bit channels there.
double MeanError(const Image& a, const Image& b) {
    double sum = 0;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const Rgb p = ColourAt(a, x, y), q = ColourAt(b, x, y);
            sum += std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b);
        }
    return sum / (3.0 * a.width * a.height);
}

// Every colour differs: 4096 colours over the whole cube.
Image ManyColours() {
    // Red and green alone make each pixel unique, as x * 4 and y * 4 stay below 256 for 0..63.
    // Blue also takes values that are not multiples of 4, which the rounding check below depends
    // on.
    return Colour24(64, 64, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * 4), static_cast<std::uint8_t>(y * 4),
                   static_cast<std::uint8_t>((x * 7 + y * 3) & 0xFF)};
    });
}

TEST(ChangeDepth, FullColourRoundTrips) {
    const Image original = ManyColours();
    Image image = original;
    ASSERT_TRUE(ChangeDepth(image, 32, PaletteMethod::MedianCut));
    EXPECT_EQ(image.bits, 32);
    EXPECT_EQ(image.row(5)[4 * 7 + 3], 255);  // opaque
    ASSERT_TRUE(ChangeDepth(image, 24, PaletteMethod::MedianCut));
    EXPECT_EQ(image.pixels, original.pixels);

    // The picture is back at its original pixels here, so the loss measured below comes from the
    // 16-bit step alone.
    ASSERT_TRUE(ChangeDepth(image, 16, PaletteMethod::MedianCut));
    EXPECT_EQ(image.bits, 16);
    EXPECT_EQ(image.stride, Image::StrideFor(64, 16));
    ASSERT_TRUE(ChangeDepth(image, 24, PaletteMethod::MedianCut));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            const Rgb p = ColourAt(image, x, y), q = ColourAt(original, x, y);
            // Neighbouring 5-bit levels lie about 8 apart once widened, so rounding to the nearest
            // is off by 4 at most. Cutting the low bits would fail: blue 7 at pixel (1, 0) would
            // become 0, an error of 7.
            ASSERT_LE(std::abs(p.r - q.r), 4);
            ASSERT_LE(std::abs(p.g - q.g), 4);
            ASSERT_LE(std::abs(p.b - q.b), 4);
        }
}

TEST(ChangeDepth, KnownValuesAtEachDepth) {
    struct Case {
        int fromBits;
        std::uint32_t from;
        int toBits;
        std::uint32_t to;
    };
    const Case cases[] = {
        {24, 0xFF0080, 16, 0x7C10},      // 5-bit channels, rounded
        {24, 0xFFFFFF, 16, 0x7FFF},
        {16, 0x7FFF, 24, 0xFFFFFF},      // full 5-bit values widen to full 8-bit values
        {16, 0x4210, 24, 0x848484},
        {32, 0x40102030, 24, 0x102030},  // alpha dropped
        {24, 0x102030, 32, 0xFF102030},  // opaque
        {16, 0x001F, 32, 0xFF0000FF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.fromBits << " -> " << c.toBits << " " << std::hex << c.from);
        // A single pixel goes in and comes out as a raw value, so channel order and alpha are
        // checked as well as the colour. For 0x4210 each 5-bit channel is 16, and (16 << 3) | (16
        // >> 2) = 132 = 0x84.
        Image image = FromValues(c.fromBits, {{c.from}});
        ASSERT_TRUE(ChangeDepth(image, c.toBits, PaletteMethod::Popularity));
        EXPECT_EQ(Values(image), (Rows{{c.to}}));
    }
}

TEST(ChangeDepth, PaletteInputsKeepTheirColours) {
    const std::vector<Rgb> palette = {{0, 0, 0}, {255, 128, 1}, {7, 8, 9}};
    for (int bits : {1, 4}) {
        for (int to : {8, 16, 24, 32}) {
            SCOPED_TRACE(testing::Message() << bits << " -> " << to);
            // Nine pixels make a 1-bit row run into a second byte and a 4-bit row end on half a
            // byte. The last pixel, checked at 24 bits below, is the one that a wrong step between
            // bytes would miss.
            Image image = FromValues(bits, {{1, 0, 1, 1, 0, 1, 0, 0, 1}}, palette);
            ASSERT_TRUE(ChangeDepth(image, to, PaletteMethod::Fixed));
            EXPECT_EQ(image.bits, to);
            // ColourAt returns the 5-bit channel of a 16-bit picture unwidened, so full red reads
            // as 31 there.
            EXPECT_EQ(ColourAt(image, 0, 0).r, to == 16 ? 31 : 255);
            EXPECT_EQ(ColourAt(image, 1, 0), (Rgb{0, 0, 0}));
            if (to == 8) {
                // Going to 8 bits only widens the indexes: the palette stays entry for entry, even
                // though Fixed was asked for.
                EXPECT_EQ(Values(image), (Rows{{1, 0, 1, 1, 0, 1, 0, 0, 1}}));
                EXPECT_EQ(image.palette, palette);
            }
            if (to == 24) {
                EXPECT_EQ(ColourAt(image, 8, 0), (Rgb{255, 128, 1}));
            }
        }
    }
}

TEST(ChangeDepth, FewColoursAreKeptExactlyByEveryMethod) {
    // The first two colours differ by 1 in each channel, so a method that groups near colours
    // would be caught merging them.
    const Rgb three[] = {{200, 10, 30}, {201, 11, 31}, {17, 99, 250}};
    const Image threeColours = Colour24(7, 5, [&](int x, int y) { return three[(x + 2 * y) % 3]; });
    // Exactly 256 colours, close together: a method that merged any of them would show.
    const Image grey256 = Colour24(16, 16, [](int x, int y) {
        const auto v = static_cast<std::uint8_t>(16 * y + x);
        return Rgb{v, v, static_cast<std::uint8_t>(255 - v)};
    });
    for (const Image* source : {&threeColours, &grey256})
        for (PaletteMethod method : kMethods)
            for (int sourceBits : {16, 24, 32}) {
                SCOPED_TRACE(testing::Message() << int(method) << " from " << sourceBits << " bits");
                // The expected picture takes the same first step as the tested one. At 16 bits
                // {200, 10, 30} and {201, 11, 31} both become (24, 1, 4), and that loss must not
                // be blamed on the palette. It then goes back to 24 bits so that both sides have
                // 8-bit channels.
                Image expected = *source, image = *source;
                ASSERT_TRUE(ChangeDepth(image, sourceBits, method));
                ASSERT_TRUE(ChangeDepth(expected, sourceBits, method));
                ASSERT_TRUE(ChangeDepth(expected, 24, method));
                ASSERT_TRUE(ChangeDepth(image, 8, method));
                EXPECT_EQ(image.bits, 8);
                std::set<std::tuple<int, int, int>> colours;
                for (const Rgb& c : image.palette) colours.insert({c.r, c.g, c.b});
                // A set drops duplicates, so equal sizes mean that no palette entry is wasted on a
                // repeated colour.
                EXPECT_EQ(colours.size(), image.palette.size());
                EXPECT_EQ(MeanError(image, expected), 0.0);
            }
}

TEST(ChangeDepth, PalettesFollowThePicture) {
    // Shades of one skin tone, more than 256 of them.
    const Image narrow = Colour24(100, 60, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(150 + x / 2), static_cast<std::uint8_t>(100 + y / 2),
                   static_cast<std::uint8_t>(80 + (x + y) % 20)};
    });
    // The cases hold addresses, so the pictures they point to must outlive the loop.
    struct Case {
        const Image* picture;
        PaletteMethod method;
        double atMost;
    };
    const Image many = ManyColours();
    const Case cases[] = {
        {&narrow, PaletteMethod::MedianCut, 1.5},
        {&narrow, PaletteMethod::Popularity, 2.5},
        {&many, PaletteMethod::MedianCut, 6.0},
        {&many, PaletteMethod::Popularity, 10.0},
        {&many, PaletteMethod::Fixed, 14.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.method));
        Image image = *c.picture;
        ASSERT_TRUE(ChangeDepth(image, 8, c.method));
        EXPECT_LE(image.palette.size(), 256u);
        EXPECT_LT(MeanError(image, *c.picture), c.atMost);
    }
    Image fixed = narrow;
    ASSERT_TRUE(ChangeDepth(fixed, 8, PaletteMethod::Fixed));
    // Also guards the limits above: the same picture must stay under 1.5 with MedianCut, so a
    // method that ignored its argument could not pass both.
    EXPECT_GT(MeanError(fixed, narrow), 5.0);  // the fixed cube does not adapt
}

TEST(ChangeDepth, FixedPaletteIsTheSameForEveryPicture) {
    Image a = ManyColours();
    Image b = Colour24(40, 40, [](int x, int y) {
        return Rgb{static_cast<std::uint8_t>(x * 6), 255, static_cast<std::uint8_t>((x * y) & 0xFF)};
    });
    ASSERT_TRUE(ChangeDepth(a, 8, PaletteMethod::Fixed));
    ASSERT_TRUE(ChangeDepth(b, 8, PaletteMethod::Fixed));
    EXPECT_EQ(a.palette, b.palette);
    EXPECT_EQ(a.palette.size(), 256u);
    // The pixel at (0, 0) is black in the source and must stay exact, so the fixed palette has to
    // contain true black.
    EXPECT_EQ(ColourAt(a, 0, 0), (Rgb{0, 0, 0}));
}

TEST(ChangeDepth, RefusesOtherDepthsAndLeavesThePicture) {
    // Depths 1 and 4 are valid for a source, as the palette test shows, but not as a target. The
    // refusal must come before the picture is touched.
    for (int bits : {0, 1, 4, 15, 48, -8}) {
        Image image = ManyColours();
        EXPECT_FALSE(ChangeDepth(image, bits, PaletteMethod::MedianCut)) << bits;
        EXPECT_EQ(image.bits, 24);
        EXPECT_EQ(image.pixels, ManyColours().pixels);
    }
    Image empty;
    EXPECT_FALSE(ChangeDepth(empty, 24, PaletteMethod::MedianCut));
}

TEST(ChangeDepth, SameDepthChangesNothing) {
    // Indexes 2 and 3 lie beyond the two palette entries. Building the palette anew would change
    // them or the palette, so both must come through untouched.
    Image image = FromValues(8, {{3, 1, 2}}, {{1, 1, 1}, {2, 2, 2}});
    const Image before = image;
    ASSERT_TRUE(ChangeDepth(image, 8, PaletteMethod::Fixed));
    EXPECT_EQ(image.pixels, before.pixels);
    EXPECT_EQ(image.palette, before.palette);
}

}  // namespace
}  // namespace picobject
