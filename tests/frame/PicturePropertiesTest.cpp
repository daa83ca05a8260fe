// Properties from a JPEG whose EXIF was written with a known camera (by exiftool, as a camera
// would): every field as a desktop shows it, and no row for what the file does not say.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "frame/PictureProperties.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

std::map<std::string, std::string> Rows(const std::string& path, const frame::PictureFacts& facts) {
    std::map<std::string, std::string> rows;
    for (const auto& [label, value] : frame::PropertyRows(path, facts)) rows[label] = value;
    return rows;
}

TEST(PictureProperties, TheFileThePictureAndTheCamera) {
    TempFolder dir;
    const std::string path = picobject::test::WritePicture(dir / "shot.jpg", 40, 30);
    const std::string command =
        "exiftool -q -overwrite_original -Make=Kalicam -Model='K 1' -LensModel='Zoom 4-8' -ExposureTime=1/200 "
        "-FNumber=2.8 -ISO=400 -FocalLength=4.2 '-DateTimeOriginal=2024:05:06 07:08:09' -GPSLatitude=48.8583701 "
        "-GPSLatitudeRef=N -GPSLongitude=2.2944813 -GPSLongitudeRef=W "
        "'-ICC_Profile<=/usr/share/color/icc/ghostscript/a98.icc' '" +
        path + "'";
    ASSERT_EQ(std::system(command.c_str()), 0);
    const auto rows = Rows(path, {"JPEG", 40, 30, 24});
    const std::map<std::string, std::string> expected = {
        {"Name", "shot.jpg"},
        {"Folder", dir.path()},
        {"Format", "JPEG"},
        {"Picture size", "40 x 30 pixels"},
        {"Colour depth", "24 bits per pixel"},
        {"Colour profile", "Artifex Software A98 ICC Profile"},
        {"Camera maker", "Kalicam"},
        {"Camera model", "K 1"},
        {"Lens", "Zoom 4-8"},
        {"Exposure time", "1/200 s"},
        {"F-number", "F2.8"},
        {"ISO speed", "400"},
        {"Focal length", "4.2 mm"},
        {"Date taken", "2024:05:06 07:08:09"},
        {"GPS position", "48.858370\u00b0 N, 2.294481\u00b0 W"},
    };
    for (const auto& [label, value] : expected)
        EXPECT_EQ(rows.count(label) ? rows.at(label) : "(none)", value) << label;
    ASSERT_TRUE(rows.count("File size"));
    EXPECT_TRUE(rows.at("File size").ends_with(" bytes"));
    EXPECT_EQ(rows.at("Modified").size(), 19u);
}

TEST(PictureProperties, NoRowForWhatTheFileDoesNotSay) {
    TempFolder dir;
    const std::string path = picobject::test::WritePicture(dir / "plain.bmp", 4, 3);
    const auto rows = Rows(path, {"BMP", 4, 3, 24});
    EXPECT_EQ(rows.at("Colour profile"), "none");
    for (const char* label : {"Animation", "Camera maker", "Lens", "Exposure time", "Date taken", "GPS position"})
        EXPECT_EQ(rows.count(label), 0u) << label;
    // An animation says how many frames it has.
    EXPECT_EQ(Rows(path, {"GIF", 4, 3, 8, 12}).at("Animation"), "12 frames");
    // A file that is not there: only what the window knows.
    const auto gone = Rows(dir / "gone.jpg", {"JPEG", 4, 3, 24});
    EXPECT_EQ(gone.count("File size"), 0u);
    EXPECT_EQ(gone.at("Name"), "gone.jpg");
}

}  // namespace
