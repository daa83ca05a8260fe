// What "Copy to clipboard" hands over: a PNG of the picture as it is now, and the library's BMP
// block, whose packed DIB (the block without its 14-byte file header) Windows programs take.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>

#include <cstdint>
#include <memory>

#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"
#include "support/TempFolder.h"
#include "view/ClipboardPicture.h"

namespace {

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

using Picture = std::unique_ptr<PicObject, decltype(&DeleteImageObject)>;

class ClipboardPictureTest : public testing::Test {
protected:
    // A picture of width x height at bits (8 or 24) whose pixels differ along both axes.
    Picture Make(int width, int height, int bits) {
        picobject::Image picture;
        picture.Allocate(width, height, bits);
        if (bits == 8)
            for (int i = 0; i < 5; ++i)
                picture.palette.push_back({static_cast<std::uint8_t>(50 * i), 99, static_cast<std::uint8_t>(200 - 40 * i)});
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (bits == 8) {
                    picture.row(y)[x] = static_cast<std::uint8_t>((x + 2 * y) % 5);
                } else {
                    std::uint8_t* p = picture.row(y) + x * 3;
                    p[0] = static_cast<std::uint8_t>(y);
                    p[1] = 40;
                    p[2] = static_cast<std::uint8_t>(x);
                }
            }
        picture.source = bits == 8 ? picobject::Format::Gif : picobject::Format::Bmp;
        const std::string path = m_folder / (bits == 8 ? "p.gif" : "p.bmp");
        EXPECT_TRUE(picobject::SaveImageFile(path, picture, {}));
        return Picture(InitImageObject(path.c_str(), nullptr, -1, -1), &DeleteImageObject);
    }

    TempFolder m_folder;
};

TEST_F(ClipboardPictureTest, TheBmpIsTheLibrarysBlockAndItsDibIsFourteenBytesShorter) {
    struct Case {
        int width, height, bits, colours;
    };
    for (const Case c : {Case{300, 200, 24, 0}, Case{31, 7, 8, 5}}) {
        const Picture h = Make(c.width, c.height, c.bits);
        const auto offered = view::MakeClipboardPicture(h.get());
        ASSERT_TRUE(offered) << c.bits;
        EXPECT_EQ(offered->bmp, GetDib(h.get()));
        const std::vector<std::uint8_t>& bmp = offered->bmp;
        ASSERT_GT(bmp.size(), 54u);
        EXPECT_EQ(bmp[0], 'B');
        EXPECT_EQ(bmp[1], 'M');
        // The packed DIB: its info header, colour table and rows, and nothing else.
        const std::size_t dib = bmp.size() - 14;
        EXPECT_EQ(U32(bmp, 14), 40u) << "BITMAPINFOHEADER";
        EXPECT_EQ(U32(bmp, 18), static_cast<std::uint32_t>(c.width));
        EXPECT_EQ(U32(bmp, 22), static_cast<std::uint32_t>(c.height));
        EXPECT_EQ(bmp[28], c.bits);
        const std::size_t colours = c.bits == 8 ? (U32(bmp, 46) ? U32(bmp, 46) : 256u) : 0u;
        EXPECT_GE(colours, static_cast<std::size_t>(c.colours));
        EXPECT_EQ(dib, 40 + 4 * colours + picobject::Image::StrideFor(c.width, c.bits) * c.height);
        EXPECT_EQ(U32(bmp, 10), 14 + 40 + 4 * colours) << "the pixels follow the colour table";
    }
}

TEST_F(ClipboardPictureTest, ThePngHasThePicturesPixelsAsTheyAreNow) {
    const Picture h = Make(300, 200, 24);
    ASSERT_TRUE(Rotate(h.get(), 90));
    const auto offered = view::MakeClipboardPicture(h.get());
    ASSERT_TRUE(offered);
    wxMemoryInputStream stream(offered->png.data(), offered->png.size());
    wxImage pasted;
    wxPNGHandler png;
    ASSERT_TRUE(png.LoadFile(&pasted, stream, false));
    ASSERT_EQ(pasted.GetWidth(), 200);
    ASSERT_EQ(pasted.GetHeight(), 300);
    const picobject::Image& now = *GetPicture(h.get());
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 0}, std::pair{0, 299}, std::pair{123, 45}}) {
        const std::uint8_t* p = now.row(y) + x * 3;
        EXPECT_EQ(pasted.GetRed(x, y), p[2]) << x << "," << y;
        EXPECT_EQ(pasted.GetGreen(x, y), p[1]);
        EXPECT_EQ(pasted.GetBlue(x, y), p[0]);
    }
}

TEST_F(ClipboardPictureTest, NothingLoadedOffersNothing) {
    EXPECT_FALSE(view::MakeClipboardPicture(nullptr));
    const Picture empty(InitImageObject(), &DeleteImageObject);
    EXPECT_FALSE(view::MakeClipboardPicture(empty.get()));
}

}  // namespace
