// The quick look at a large JPEG for a fitted view: the largest of the decoder's reductions that
// still covers the fitted size, the way the picture is meant to be seen.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "CodecTestSupport.h"
#include "MadeFixtures.h"
#include "picobject/ImageFile.h"
#include "support/OversizeFiles.h"

namespace picobject::test {
namespace {

// An 800 x 600 JPEG; with `orientation`, an EXIF block that asks for it.
std::string WriteJpeg(const std::string& name, int orientation = 0) {
    Image picture;
    picture.Allocate(800, 600, 24);
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(EncodeImage(picture, Format::Jpeg, {}, bytes));
    if (orientation) {
        const std::vector<std::uint8_t> exif = {
            0xFF, 0xE1, 0x00, 0x22, 'E', 'x', 'i', 'f', 0, 0,  // APP1 of 34 bytes
            'I', 'I', 0x2A, 0x00, 0x08, 0, 0, 0,                // little-endian TIFF header
            0x01, 0x00, 0x12, 0x01, 0x03, 0x00, 0x01, 0, 0, 0,  // one entry: Orientation, SHORT
            static_cast<std::uint8_t>(orientation), 0, 0, 0, 0, 0, 0, 0};
        bytes.insert(bytes.begin() + 2, exif.begin(), exif.end());
    }
    const std::string path = (Scratch() / name).string();
    WriteBytes(path, bytes);
    return path;
}

TEST(Preview, TheLargestReductionThatCoversTheFittedSize) {
    const std::string upright = WriteJpeg("upright.jpg");
    const std::string turned = WriteJpeg("turned.jpg", 6);  // shown 600 x 800
    const struct {
        const std::string& file;
        PreviewBox box;
        int width, height;  // 0: no quick look
    } cases[] = {
        {upright, {200, 150}, 200, 150},  // 1/4 exactly
        {upright, {100, 100}, 100, 75},   // 1/8
        {upright, {400, 300}, 400, 300},  // 1/2
        {upright, {500, 500}, 0, 0},      // fitted 500 x 375: 1/2 is too small
        {upright, {2000, 2000}, 0, 0},    // enlarged, not reduced
        {upright, {0, 0}, 0, 0},
        // Turned a quarter, the picture meets the box the other way round: fitted 150 x 200.
        {turned, {600, 200}, 150, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file + " in " + std::to_string(c.box.width) + " x " + std::to_string(c.box.height));
        const auto quick = LoadPreviewFile(c.file, c.box);
        if (c.width == 0) {
            EXPECT_FALSE(quick);
            continue;
        }
        ASSERT_TRUE(quick);
        EXPECT_EQ(quick->width, c.width);
        EXPECT_EQ(quick->height, c.height);
        EXPECT_EQ(quick->reduction, 800 / std::max(quick->width, quick->height));
    }
}

// How many of the memory pages behind rows [from, to) of a picture are resident.
std::size_t ResidentPages(const Image& picture, int from, int to) {
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    const auto begin = reinterpret_cast<std::uintptr_t>(picture.row(from)) / page * page;
    const auto end = reinterpret_cast<std::uintptr_t>(picture.row(to - 1) + picture.stride);
    std::vector<unsigned char> resident((end - begin + page - 1) / page);
    if (::mincore(reinterpret_cast<void*>(begin), end - begin, resident.data()) != 0) return resident.size();
    return static_cast<std::size_t>(std::count_if(resident.begin(), resident.end(), [](unsigned char r) { return r & 1; }));
}

// At actual size: the whole picture, its top rows decoded (the picture is black), the rest left
// unwritten and shown as white.
TEST(Preview, AtActualSizeTheRowsTheWindowShows) {
    const std::string upright = WriteJpeg("upright.jpg");
    const auto quick = LoadPreviewFile(upright, {1000, 200, true});
    ASSERT_TRUE(quick);
    ASSERT_EQ(quick->width, 800);
    ASSERT_EQ(quick->height, 600);
    EXPECT_EQ(quick->reduction, 1);
    for (const int y : {0, 199}) EXPECT_LT(quick->row(y)[3 * 400], 16) << "row " << y;
    EXPECT_EQ(quick->writtenRows, 200);
    EXPECT_EQ(quick->writtenColumns, -1) << "narrower than the window: whole rows";
    EXPECT_TRUE(LoadImageFile(upright)->FullyWritten());

    EXPECT_FALSE(LoadPreviewFile(upright, {1000, 300, true})) << "half the picture shows: no quicker";
    EXPECT_FALSE(LoadPreviewFile(WriteJpeg("turned.jpg", 6), {1000, 100, true})) << "its top is not the file's";
    const std::string large = (Scratch() / "large.jpg").string();
    ASSERT_TRUE(WriteGreyJpeg(large, 7000, 7000));
    EXPECT_TRUE(LoadPreviewFile(large, {1000, 700, false})) << "fitted, it is an eighth of the size";
}

// A large picture's quick look at actual size holds the memory of the part the window shows (a
// page or two of each row shown), not a second full-size picture beside the one being decoded.
TEST(Preview, AtActualSizeWhatTheWindowDoesNotShowTakesNoMemory) {
    const std::string large = (Scratch() / "large-grey.jpg").string();
    ASSERT_TRUE(WriteGreyJpeg(large, 7000, 7000));
    const auto quick = LoadPreviewFile(large, {1000, 700, true});
    ASSERT_TRUE(quick) << Describe(quick.error);
    ASSERT_EQ(quick->height, 7000);
    EXPECT_EQ(quick->writtenRows, 700);
    EXPECT_GE(quick->writtenColumns, 1000);
    EXPECT_LT(quick->writtenColumns, 1016) << "the left part, widened to whole blocks";
    EXPECT_GT(ResidentPages(*quick, 0, 700), 0u);
    EXPECT_LE(ResidentPages(*quick, 0, 7000), 2u * 700 + 2);
}

// The left part decoded is the picture's own, whatever the JPEG's kind.
TEST(Preview, AtActualSizeTheLeftPartIsThePictures) {
    Image picture;
    ASSERT_TRUE(picture.Allocate(1200, 900, 24));
    for (int y = 0; y < 900; ++y)
        for (int x = 0; x < 1200; ++x) {
            picture.row(y)[3 * x + 1] = static_cast<std::uint8_t>(x * 255 / 1199);
            picture.row(y)[3 * x + 2] = static_cast<std::uint8_t>(y * 255 / 899);
        }
    const std::string ramp = (Scratch() / "ramp.jpg").string();
    ASSERT_TRUE(SaveImageFile(ramp, picture, {95}));
    for (const auto& [kind, options] : {std::pair<const char*, const char*>{"baseline", ""},
                                        {"progressive", "-interlace JPEG"},
                                        {"CMYK", "-colorspace CMYK"},
                                        {"grey", "-colorspace Gray"}}) {
        SCOPED_TRACE(kind);
        const std::string file = (Scratch() / (std::string(kind) + ".jpg")).string();
        ASSERT_TRUE(*options == '\0' ? Shell("cp " + ramp + " " + file)
                                     : Shell("convert " + ramp + " " + options + " -quality 95 " + file));
        const auto full = LoadImageFile(file);
        ASSERT_TRUE(full) << Describe(full.error);
        const auto quick = LoadPreviewFile(file, {300, 200, true});
        ASSERT_TRUE(quick) << Describe(quick.error);
        ASSERT_EQ(quick->bits, full->bits);
        ASSERT_GE(quick->writtenColumns, 300);
        const std::size_t bytes = static_cast<std::size_t>(300) * (full->bits / 8);
        for (const int y : {0, 100, 199})
            EXPECT_TRUE(std::equal(quick->row(y), quick->row(y) + bytes, full->row(y))) << "row " << y;
    }
}

TEST(Preview, OnlyJpegsHaveOne) {
    Image picture;
    picture.Allocate(800, 600, 24);
    const std::string bmp = (Scratch() / "large.bmp").string();
    ASSERT_TRUE(SaveImageFile(bmp, picture, {}));
    EXPECT_FALSE(LoadPreviewFile(bmp, {100, 100}));
    EXPECT_FALSE(LoadPreviewFile((Scratch() / "missing.jpg").string(), {100, 100}));
    EXPECT_TRUE(LoadImageFile(bmp)) << "the full decode is not affected";
}

}  // namespace
}  // namespace picobject::test
