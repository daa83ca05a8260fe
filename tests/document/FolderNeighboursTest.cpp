// The folder steps over a folder holding every kind of entry a step must pass or take.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "document/FolderNeighbours.h"
#include "document/FolderPictures.h"
#include "support/TempFolder.h"

namespace {

using document::FolderNeighbours;
using document::FolderStep;

void Write(const std::string& path, const std::string& bytes) { std::ofstream(path, std::ios::binary) << bytes; }

const std::string kBmp = "BM\x46\0\0\0", kJpeg = "\xFF\xD8\xFF\xE0\0\x10JFIF", kGif = "GIF89a\1\0\1\0",
                  kTiff = std::string("II*\0\x08\0\0\0", 8), kPsd = "8BPS\0\1";

TEST(FolderNeighbours, StepsOverThePicturesOfTheFolderInListingOrder) {
    TempFolder dir;
    Write(dir / "a.BMP", kBmp);
    Write(dir / "B.jpg", kJpeg);
    Write(dir / "c.txt", "not a picture");
    Write(dir / "d.gif", kGif);
    Write(dir / "e.psd", kPsd);       // a picture, but of no format the program reads
    Write(dir / "F.dat", kJpeg);      // a JPEG under a wrong extension
    std::filesystem::create_directory(dir / "g.jpg");
    Write(dir / "h.tif", kTiff);
    ASSERT_EQ(::mkfifo((dir / "i.jpg").c_str(), 0600), 0);  // opening it would wait for a writer
    Write(dir / "zz", "");
    // An old folder, whose listing is kept from step to step.
    std::filesystem::last_write_time(dir.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));

    const struct {
        const char* shown;
        FolderStep step;
        const char* expected;  // empty: no picture that way
    } cases[] = {
        {"B.jpg", FolderStep::Next, "d.gif"},    {"B.jpg", FolderStep::Previous, "a.BMP"},
        {"d.gif", FolderStep::Next, "F.dat"},    {"F.dat", FolderStep::Previous, "d.gif"},
        {"F.dat", FolderStep::Next, "h.tif"},    {"h.tif", FolderStep::Next, ""},
        {"a.BMP", FolderStep::Previous, ""},     {"B.jpg", FolderStep::First, "a.BMP"},
        {"B.jpg", FolderStep::Last, "h.tif"},    {"a.BMP", FolderStep::First, ""},
        {"h.tif", FolderStep::Last, ""},         {"c.txt", FolderStep::Next, "d.gif"},
        // Deleted meanwhile: the steps go from where its name stood.
        {"Bb.jpg", FolderStep::Next, "d.gif"},   {"Bb.jpg", FolderStep::Previous, "B.jpg"},
        {"Bb.jpg", FolderStep::First, "a.BMP"},  {"zzz.jpg", FolderStep::Previous, "h.tif"},
    };
    FolderNeighbours neighbours;
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.shown) + " step " + std::to_string(static_cast<int>(c.step)));
        const std::string expected = *c.expected ? dir / c.expected : std::string();
        EXPECT_EQ(neighbours.Step(dir / c.shown, c.step), expected);
    }

    // The folder changes between steps: the kept listing follows.
    std::filesystem::remove(dir / "d.gif");
    EXPECT_EQ(neighbours.Step(dir / "B.jpg", FolderStep::Next), dir / "F.dat");
    Write(dir / "c2.tga.bmp", kBmp);
    EXPECT_EQ(neighbours.Step(dir / "B.jpg", FolderStep::Next), dir / "c2.tga.bmp");
    // Rewritten in place (the folder's time stays): the answer is looked at again.
    std::filesystem::last_write_time(dir.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    EXPECT_EQ(neighbours.Step(dir / "B.jpg", FolderStep::Next), dir / "c2.tga.bmp");
    Write(dir / "c2.tga.bmp", "no longer a picture");
    EXPECT_EQ(neighbours.Step(dir / "B.jpg", FolderStep::Next), dir / "F.dat");
}

TEST(FolderNeighbours, OnePictureFolderHasNoNeighbour) {
    TempFolder dir;
    Write(dir / "only.jpg", kJpeg);
    Write(dir / "notes.txt", "x");
    FolderNeighbours neighbours;
    for (FolderStep step : {FolderStep::Next, FolderStep::Previous, FolderStep::First, FolderStep::Last})
        EXPECT_EQ(neighbours.Step(dir / "only.jpg", step), "");
    EXPECT_EQ(neighbours.Step(dir / "missing/x.jpg", FolderStep::Next), "");
}

// The grid's pictures: those the folder keys step over, in the same order; a picture's
// extension is taken without a look inside, other names are looked into.
TEST(FolderPictures, ThePicturesOfTheFolderInListingOrder) {
    TempFolder dir;
    Write(dir / "a.BMP", kBmp);
    Write(dir / "B.jpg", kJpeg);
    Write(dir / "c.txt", "not a picture");
    Write(dir / "d.png", "");          // broken, but named as a picture: a cell that says so
    Write(dir / "e.psd", kPsd);
    Write(dir / "F.dat", kJpeg);
    std::filesystem::create_directory(dir / "g.jpg");
    ASSERT_EQ(::mkfifo((dir / "i.jpg").c_str(), 0600), 0);
    Write(dir / "zz", "");
    const std::vector<std::string> expected = {dir / "a.BMP", dir / "B.jpg", dir / "d.png", dir / "F.dat"};
    EXPECT_EQ(document::FolderPictures(dir.path()), expected);
}

}  // namespace

// HEIF files are known by the brands of their ftyp box, some of them past the first 18 bytes; other
// ISO media (an MP4 video) are passed over.
TEST(FolderNeighbours, HeifPicturesAreKnownByTheirBrands) {
    TempFolder dir;
    const auto ftyp = [](const std::string& brands) {
        const std::string size(1, static_cast<char>(8 + 4 + brands.size()));
        return std::string(3, '\0') + size + "ftyp" + brands.substr(0, 4) + std::string(4, '\0') + brands.substr(4);
    };
    Write(dir / "a.bmp", kBmp);
    Write(dir / "b.avif", ftyp("avifmif1miaf"));
    Write(dir / "c.mp4", ftyp("isomiso2mp41"));
    Write(dir / "d.dat", ftyp("MA1Bmif1miafMA1Bavif"));  // AV1 only among its compatible brands
    Write(dir / "e.heic", ftyp("heicmif1"));
    std::filesystem::last_write_time(dir.path(), std::filesystem::file_time_type::clock::now() - std::chrono::hours(1));
    FolderNeighbours neighbours;
    EXPECT_EQ(neighbours.Step(dir / "a.bmp", FolderStep::Next), dir / "b.avif");
    EXPECT_EQ(neighbours.Step(dir / "b.avif", FolderStep::Next), dir / "d.dat");
    EXPECT_EQ(neighbours.Step(dir / "d.dat", FolderStep::Next), dir / "e.heic");
}
