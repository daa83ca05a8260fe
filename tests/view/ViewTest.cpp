// Where the view puts the picture, and how the picture becomes drawable pixels.
#include <gtest/gtest.h>

#include "picobject/Image.h"
#include "view/PictureBitmap.h"
#include "view/ViewGeometry.h"

namespace {

using view::Rect;
using view::Size;

TEST(ViewGeometry, FitSize) {
    struct Case {
        Size picture, client, expected;
    };
    const Case cases[] = {
        {{800, 600}, {400, 400}, {400, 300}},
        {{1000, 1000}, {700, 700}, {699, 699}},  // single-precision ratio, kept as it always was
        {{100, 50}, {400, 300}, {400, 200}},     // small pictures are enlarged
        {{400, 300}, {400, 300}, {400, 300}},    // already fitted: unchanged
        {{3000, 10}, {300, 300}, {300, 1}},
        {{10, 3000}, {300, 300}, {1, 300}},
        {{640, 480}, {0, 300}, {640, 480}},      // no client area: never stretched to nothing
        {{640, 480}, {300, 0}, {640, 480}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(view::FitSize(c.picture, c.client), c.expected)
            << c.picture.width << "x" << c.picture.height << " into " << c.client.width << "x" << c.client.height;
}

TEST(ViewGeometry, CentringAndMargins) {
    EXPECT_EQ(view::CentringOffset(100, 400), 150);
    EXPECT_EQ(view::CentringOffset(50, 300), 125);
    EXPECT_EQ(view::CentringOffset(51, 300), 124);
    EXPECT_EQ(view::CentringOffset(500, 300), 0);

    // 100x50 in 400x300: drawn at (150, 125), four white margins around it.
    EXPECT_EQ(view::Margins({100, 50}, {400, 300}),
              (std::vector<Rect>{{250, 0, 150, 300}, {0, 0, 150, 300}, {0, 175, 400, 125}, {0, 0, 400, 125}}));
    // Wider than the client: only above and below.
    EXPECT_EQ(view::Margins({800, 100}, {400, 300}), (std::vector<Rect>{{0, 200, 400, 100}, {0, 0, 400, 100}}));
    EXPECT_TRUE(view::Margins({400, 300}, {400, 300}).empty());
}

TEST(ViewGeometry, VisiblePartAndTiles) {
    const struct {
        Size drawn;
        double scale;
        int ox, oy, scrollX, scrollY;
        Rect visible;
    } cases[] = {
        {{40000, 60}, 1, 0, 320, 20000, 0, {20000, 0, 700, 60}},   // scrolled, centred vertically
        {{40000, 60}, 1, 0, 320, 39500, 0, {39500, 0, 500, 60}},   // clamped at the end
        {{200, 200}, 1, 250, 250, 0, 0, {0, 0, 200, 200}},         // smaller than the client
        {{1000, 1000}, 3, 0, 0, 301, 0, {100, 0, 234, 234}},       // enlarged: partial pixels count
    };
    for (const auto& c : cases)
        EXPECT_EQ(view::VisiblePart(c.drawn, c.scale, c.ox, c.oy, c.scrollX, c.scrollY, {700, 700}), c.visible)
            << c.scrollX;
    EXPECT_EQ(view::Tiles({10, 20, 9000, 30}, 4096),
              (std::vector<Rect>{{10, 20, 4096, 30}, {4106, 20, 4096, 30}, {8202, 20, 808, 30}}));
    EXPECT_TRUE(view::Tiles({0, 0, 0, 5}, 4096).empty());
}

TEST(PictureBitmap, EveryDepthDrawsItsColours) {
    const picobject::Rgb red{255, 0, 0}, green{0, 255, 0};
    struct Case {
        int bits;
        std::vector<std::uint8_t> row;  // two pixels
    };
    const Case cases[] = {
        {1, {0b10000000}},                          // palette 1, 0
        {4, {0x10}},                                // palette 1, 0
        {8, {1, 0}},                                // palette 1, 0
        {16, {0x00, 0x7C, 0xE0, 0x03}},             // 5-5-5 red, green
        {24, {0, 0, 255, 0, 255, 0}},               // B,G,R red, green
        {32, {0, 0, 255, 255, 0, 255, 0, 255}},     // opaque red, green
    };
    for (const Case& c : cases) {
        picobject::Image picture;
        ASSERT_TRUE(picture.Allocate(2, 1, c.bits));
        picture.palette = {green, red};
        std::copy(c.row.begin(), c.row.end(), picture.row(0));
        const wxImage image = view::PictureToWxImage(picture);
        ASSERT_TRUE(image.IsOk());
        EXPECT_EQ(image.GetSize(), wxSize(2, 1));
        EXPECT_EQ((std::array{image.GetRed(0, 0), image.GetGreen(0, 0), image.GetBlue(0, 0)}),
                  (std::array<unsigned char, 3>{255, 0, 0})) << c.bits << " bits, first pixel";
        EXPECT_EQ((std::array{image.GetRed(1, 0), image.GetGreen(1, 0), image.GetBlue(1, 0)}),
                  (std::array<unsigned char, 3>{0, 255, 0})) << c.bits << " bits, second pixel";
    }
}

// A part starting inside a byte of packed pixels, or at any pixel of wider ones, reads from there;
// a part reaching past the picture is cut to it.
TEST(PictureBitmap, APartIsThePicturesOwnPixels) {
    const picobject::Rgb colours[] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    for (const int bits : {1, 4, 8, 24}) {
        picobject::Image picture;
        ASSERT_TRUE(picture.Allocate(13, 3, bits));
        picture.palette.assign(std::begin(colours), std::end(colours));
        const int kinds = bits == 1 ? 2 : 4;
        const auto kind = [kinds](int x, int y) { return (x * 7 + y) % kinds; };
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 13; ++x) {
                std::uint8_t* row = picture.row(y);
                if (bits == 24) {
                    const picobject::Rgb& c = colours[kind(x, y)];
                    row[3 * x] = c.b;
                    row[3 * x + 1] = c.g;
                    row[3 * x + 2] = c.r;
                } else {
                    const int perByte = 8 / bits, shift = (perByte - 1 - x % perByte) * bits;
                    row[x / perByte] = static_cast<std::uint8_t>(row[x / perByte] | kind(x, y) << shift);
                }
            }
        const wxImage part = view::PictureToWxImage(picture, Rect{3, 1, 20, 1}, view::Backdrop::White);
        ASSERT_TRUE(part.IsOk());
        ASSERT_EQ(part.GetSize(), wxSize(10, 1)) << bits;
        for (int x = 0; x < 10; ++x) {
            const picobject::Rgb& c = colours[kind(x + 3, 1)];
            EXPECT_EQ((std::array{part.GetRed(x, 0), part.GetGreen(x, 0), part.GetBlue(x, 0)}),
                      (std::array{c.r, c.g, c.b}))
                << bits << " bits, x " << x + 3;
        }
    }
    EXPECT_FALSE(view::PictureToWxImage(picobject::Image{}, Rect{0, 0, 5, 5}, view::Backdrop::White).IsOk());
}

// What a quick look has not decoded yet (the rows below, the columns right of its part) shows
// white, whatever the memory holds; its part shows its pixels.
TEST(PictureBitmap, AQuickLooksUnwrittenPartShowsWhite) {
    for (const int bits : {8, 24, 32}) {
        picobject::Image picture;
        ASSERT_TRUE(picture.Allocate(4, 3, bits));  // zeroed: black, transparent at 32 bits
        if (bits == 8) picture.palette = {{0, 0, 0}};
        if (bits == 32)
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < 4; ++x) picture.row(y)[4 * x + 3] = 255;
        picture.writtenRows = 2;
        picture.writtenColumns = 2;
        const wxImage part = view::PictureToWxImage(picture, Rect{1, 0, 3, 3}, view::Backdrop::White);
        ASSERT_TRUE(part.IsOk());
        const picobject::Image shown = view::ShownPixels(picture);
        ASSERT_FALSE(shown.empty());
        for (int y = 0; y < 3; ++y)
            for (int x = 1; x < 4; ++x) {
                const unsigned char expected = y < 2 && x < 2 ? 0 : 255;
                EXPECT_EQ((std::array{part.GetRed(x - 1, y), part.GetGreen(x - 1, y), part.GetBlue(x - 1, y)}),
                          (std::array{expected, expected, expected}))
                    << bits << " bits, x " << x << ", row " << y;
                EXPECT_EQ(shown.row(y)[4 * x], expected) << bits << " bits, on screen, x " << x << ", row " << y;
                EXPECT_EQ(shown.row(y)[4 * x + 2], expected) << bits << " bits, on screen, x " << x << ", row " << y;
            }
    }
}

TEST(PictureBitmap, AlphaShowsOverWhiteAndShortPalettesReadBlack) {
    picobject::Image picture;
    ASSERT_TRUE(picture.Allocate(2, 1, 32));
    const std::uint8_t pixels[] = {0, 0, 0, 0, 0, 0, 0, 128};  // transparent black, half black
    std::copy(std::begin(pixels), std::end(pixels), picture.row(0));
    wxImage image = view::PictureToWxImage(picture);
    EXPECT_EQ(image.GetRed(0, 0), 255);
    EXPECT_NEAR(image.GetRed(1, 0), 127, 1);

    picobject::Image indexed;
    ASSERT_TRUE(indexed.Allocate(1, 1, 8));
    indexed.palette = {{10, 20, 30}};
    indexed.row(0)[0] = 200;
    image = view::PictureToWxImage(indexed);
    EXPECT_EQ(image.GetRed(0, 0), 0);
    EXPECT_TRUE(view::PictureToWxImage(picobject::Image{}).IsOk() == false);
}

// On screen a transparent pixel shows the checkerboard square it lies in, counted from the
// picture's corner even in a part; half alpha blends with it; opaque pixels stay themselves.
TEST(PictureBitmap, TransparencyOnScreenShowsTheCheckerboard) {
    constexpr int side = view::kCheckerSide;
    picobject::Image picture;
    ASSERT_TRUE(picture.Allocate(4 * side, 2 * side, 32));
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t* p = picture.row(y) + 4 * x;
            p[3] = x < 2 * side ? 0 : x < 3 * side ? 128 : 255;  // clear, half, opaque columns of squares
        }
    const int dark = static_cast<int>(view::kCheckerDark);
    struct Case {
        int x, y, grey;
    };
    const Case cases[] = {
        {0, 0, 255},           {side - 1, 0, 255},    {side, 0, dark},
        {0, side, dark},       {side, side, 255},     {2 * side, 0, 127},
        {2 * side, side, dark * 127 / 255}, {3 * side, 0, 0},      {3 * side, side, 0},
    };
    for (const Rect part : {Rect{0, 0, picture.width, picture.height}, Rect{3, 5, picture.width, picture.height}}) {
        const wxImage shown = view::PictureToWxImage(picture, part, view::Backdrop::Checkerboard);
        ASSERT_TRUE(shown.IsOk());
        for (const Case& c : cases) {
            if (c.x < part.x || c.y < part.y) continue;
            EXPECT_NEAR(shown.GetRed(c.x - part.x, c.y - part.y), c.grey, 1) << c.x << "," << c.y << " of a part at "
                                                                             << part.x << "," << part.y;
            EXPECT_EQ(shown.GetRed(c.x - part.x, c.y - part.y), shown.GetBlue(c.x - part.x, c.y - part.y));
        }
    }
    // White elsewhere: the same transparent pixel prints and copies over white.
    EXPECT_EQ(view::PictureToWxImage(picture, Rect{side, 0, 1, 1}, view::Backdrop::White).GetRed(0, 0), 255);
}

}  // namespace
