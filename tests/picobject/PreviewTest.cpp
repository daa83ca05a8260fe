// The quick look at a large JPEG for a fitted view: the largest of the decoder's reductions that
// still covers the fitted size, the way the picture is meant to be seen.
#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>

#include "CodecTestSupport.h"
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
    EXPECT_EQ(quick->unwrittenFrom, 200);
    EXPECT_EQ(LoadImageFile(upright)->unwrittenFrom, -1) << "the full picture has every row";

    EXPECT_FALSE(LoadPreviewFile(upright, {1000, 300, true})) << "half the picture shows: no quicker";
    EXPECT_FALSE(LoadPreviewFile(WriteJpeg("turned.jpg", 6), {1000, 100, true})) << "its top is not the file's";
    const std::string large = (Scratch() / "large.jpg").string();
    ASSERT_TRUE(WriteGreyJpeg(large, 7000, 7000));
    EXPECT_TRUE(LoadPreviewFile(large, {1000, 700, false})) << "fitted, it is an eighth of the size";
}

// A large picture's quick look at actual size holds the memory of the rows it shows, not a second
// full-size picture beside the one being decoded.
TEST(Preview, AtActualSizeTheRowsBelowTakeNoMemory) {
    const std::string large = (Scratch() / "large-grey.jpg").string();
    ASSERT_TRUE(WriteGreyJpeg(large, 7000, 7000));
    const auto quick = LoadPreviewFile(large, {1000, 700, true});
    ASSERT_TRUE(quick) << Describe(quick.error);
    ASSERT_EQ(quick->height, 7000);
    EXPECT_EQ(quick->unwrittenFrom, 700);
    EXPECT_GT(ResidentPages(*quick, 0, 700), 0u);
    // Past the huge page that holds the last row shown, nothing is taken.
    EXPECT_EQ(ResidentPages(*quick, 1200, 7000), 0u);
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
