// Pictures over the library's pixel limit: a JPEG comes reduced by the decoder's own scaling,
// anything else is refused, and both say why.
#include <gtest/gtest.h>

#include <string>

#include "support/OversizeFiles.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"
#include "support/TempFolder.h"

namespace {

constexpr const char* kReason = "20000 x 20000 is larger than the 268-megapixel limit";

class Oversize : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_folder = new TempFolder;
        ASSERT_TRUE(picobject::test::WriteGreyJpeg(*s_folder / "big.jpg", 20000, 20000));
    }
    static void TearDownTestSuite() {
        delete s_folder;
        s_folder = nullptr;
    }
    static TempFolder* s_folder;
};
TempFolder* Oversize::s_folder = nullptr;

TEST_F(Oversize, AJpegOverTheLimitLoadsAtTheLargestReductionThatFits) {
    const auto image = picobject::LoadImageFile(*s_folder / "big.jpg");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 10000);
    EXPECT_EQ(image->height, 10000);
    EXPECT_EQ(image->reduction, 2);
    EXPECT_EQ(image->row(5000)[5000], 128);
    EXPECT_TRUE(image.error.ok());
    EXPECT_EQ(picobject::OversizeReason(image.error.size), kReason);

    PicHandle h = InitImageObject();
    ASSERT_TRUE(Load(h, (*s_folder / "big.jpg").c_str(), nullptr, -1, -1));
    EXPECT_EQ(GetWidth(h), 10000);
    EXPECT_EQ(GetReduction(h), 2);
    EXPECT_STREQ(GetLoadProblem(h), kReason);
    // A copy is the same reduced picture; the next load starts afresh.
    PicHandle copy = CopyImageObject(h);
    EXPECT_EQ(GetReduction(copy), 2);
    DeleteImageObject(copy);
    ASSERT_TRUE(picobject::test::WriteGreyJpeg(*s_folder / "small.jpg", 300, 200));
    ASSERT_TRUE(Load(h, (*s_folder / "small.jpg").c_str(), nullptr, -1, -1));
    EXPECT_EQ(GetWidth(h), 300);
    EXPECT_EQ(GetReduction(h), 1);
    EXPECT_STREQ(GetLoadProblem(h), "");
    DeleteImageObject(h);
}

TEST_F(Oversize, OtherFormatsOverTheLimitAreRefusedWithTheReason) {
    const struct {
        int width, height;
        const char* reason;
    } cases[] = {
        {20000, 20000, "BMP: 20000 x 20000 is larger than the 268-megapixel limit"},
        {852000, 400, "BMP: 852000 x 400 is larger than the 268-megapixel limit"},
        // Within the limit the header's promise fails for want of data, not of size.
        {16000, 16000, "BMP: header says 16000 x 16000 but no pixel data follows"},
    };
    for (const auto& c : cases) {
        const std::string path = *s_folder / "header.bmp";
        ASSERT_TRUE(picobject::test::WriteBmpHeader(path, c.width, c.height));
        PicHandle h = InitImageObject();
        EXPECT_FALSE(Load(h, path.c_str(), nullptr, -1, -1)) << c.width;
        EXPECT_FALSE(IsLoaded(h));
        EXPECT_EQ(GetReduction(h), 1);
        EXPECT_STREQ(GetLoadProblem(h), c.reason) << c.width;
        DeleteImageObject(h);
    }
}

}  // namespace
