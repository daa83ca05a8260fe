// The wallpaper without a display: which desktops are tried, what each is told, the root
// window's picture, the wallpaper file and the profile's record of it.
#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>

#include "desktop/Wallpaper.h"
#include "desktop/WallpaperPlan.h"
#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "platform/GSettingsStore.h"
#include "platform/ProfileStore.h"
#include "support/FileBytes.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

using desktop::WallpaperBackend;
using B = WallpaperBackend;

// The lists are compared as vectors, so the order in which backends are tried counts as much as
// which ones appear.
TEST(WallpaperPlanTest, BackendsFollowTheSession) {
    struct Case {
        desktop::SessionFacts session;
        std::vector<WallpaperBackend> expected;
    };
    // Gnome leads every row. Portal is expected only where no entry of the desktop name matches a
    // known desktop, and XRoot only where the first flag is true, the second is false and the
    // session type is not wayland. Names are matched per colon-separated entry: "ubuntu:GNOME"
    // counts as GNOME, lower-case "xfce" still gives Xfce, but "XFCEish:KDEx" matches neither Xfce
    // nor Plasma and falls back to Portal.
    const Case cases[] = {
        {{"", "", false, false}, {B::Gnome, B::Portal}},
        {{"", "x11", true, false}, {B::Gnome, B::Portal, B::XRoot}},
        {{"sway", "wayland", false, true}, {B::Gnome, B::Portal}},
        {{"LXQt", "x11", true, false}, {B::Gnome, B::Portal, B::XRoot}},
        {{"GNOME", "wayland", true, true}, {B::Gnome}},
        {{"ubuntu:GNOME", "", true, true}, {B::Gnome}},
        {{"MATE", "x11", true, false}, {B::Gnome, B::Mate, B::XRoot}},
        {{"X-Cinnamon", "x11", true, false}, {B::Gnome, B::Cinnamon, B::XRoot}},
        {{"xfce", "x11", true, false}, {B::Gnome, B::Xfce, B::XRoot}},
        {{"KDE", "wayland", true, false}, {B::Gnome, B::Plasma}},
        {{"XFCEish:KDEx", "", true, false}, {B::Gnome, B::Portal, B::XRoot}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(desktop::WallpaperBackendsFor(c.session), c.expected) << c.session.currentDesktop;
}

TEST(WallpaperPlanTest, EachSchemaGetsItsKeys) {
    using Values = std::vector<std::pair<std::string, std::string>>;
    // The last argument chooses tiling: false must give "centered" and true "wallpaper". Only this
    // schema has a second key for the dark style, which must carry the same URI or the picture
    // would differ between styles.
    const auto gnome = desktop::GSettingsWallpaperValues(B::Gnome, "/w/W.bmp", "file:///w/W.bmp", false);
    EXPECT_EQ(gnome.schema, "org.gnome.desktop.background");
    EXPECT_EQ(gnome.values, (Values{{"picture-uri", "file:///w/W.bmp"},
                                    {"picture-uri-dark", "file:///w/W.bmp"},
                                    {"picture-options", "centered"}}));
    // MATE's key takes the plain path, while the other two schemas take the file URI, which is why
    // the function is handed both forms.
    const auto mate = desktop::GSettingsWallpaperValues(B::Mate, "/w/W.bmp", "file:///w/W.bmp", true);
    EXPECT_EQ(mate.schema, "org.mate.background");
    EXPECT_EQ(mate.values, (Values{{"picture-filename", "/w/W.bmp"}, {"picture-options", "wallpaper"}}));
    const auto cinnamon = desktop::GSettingsWallpaperValues(B::Cinnamon, "/w/W.bmp", "file:///w/W.bmp", true);
    EXPECT_EQ(cinnamon.schema, "org.cinnamon.desktop.background");
    EXPECT_EQ(cinnamon.values, (Values{{"picture-uri", "file:///w/W.bmp"}, {"picture-options", "wallpaper"}}));
}

TEST(WallpaperPlanTest, XfceGetsEveryMonitorsImage) {
    // Five properties go in and two backdrops come out. A property counts when it lies under
    // /backdrop/ and its last part is exactly last-image, so the bare "/last-image" and
    // "last-image-old" are dropped. The style property is the image property with its last part
    // replaced by image-style, which is why monitorHDMI-1 gets one although none was listed.
    const auto backdrops = desktop::XfceBackdrops({"/backdrop/screen0/monitor0/workspace0/last-image",
                                                   "/backdrop/screen0/monitor0/workspace0/image-style",
                                                   "/backdrop/screen0/monitorHDMI-1/workspace1/last-image",
                                                   "/last-image", "/backdrop/last-image-old"});
    ASSERT_EQ(backdrops.size(), 2u);
    EXPECT_EQ(backdrops[0].styleProperty, "/backdrop/screen0/monitor0/workspace0/image-style");
    EXPECT_EQ(backdrops[1].imageProperty, "/backdrop/screen0/monitorHDMI-1/workspace1/last-image");
    EXPECT_EQ(backdrops[1].styleProperty, "/backdrop/screen0/monitorHDMI-1/workspace1/image-style");
}

TEST(WallpaperPlanTest, PlasmaScriptQuotesTheUri) {
    const std::string centred = desktop::PlasmaWallpaperScript("file:///a\"b\\c\n.bmp", false);
    EXPECT_NE(centred.find("d.writeConfig(\"Image\", \"file:///a\\\"b\\\\c\\u000a.bmp\");"), std::string::npos)
        << centred;
    EXPECT_NE(centred.find("\"FillMode\", 6"), std::string::npos);
    EXPECT_NE(desktop::PlasmaWallpaperScript("file:///w.bmp", true).find("\"FillMode\", 3"), std::string::npos);
}

// A 24-bit picture whose every pixel tells its own place: R = x, G = y, B = 7.
picobject::Image PlacePicture(int width, int height) {
    picobject::Image picture;
    picture.Allocate(width, height, 24);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Rows of a 24-bit picture hold three bytes a pixel in the order blue, green, red, so
            // x lands in the third byte. A byte holds 0 to 255, so places stay distinct only up to
            // 256 pixels each way; 30 x 20 fits.
            std::uint8_t* p = picture.row(y) + x * 3;
            p[0] = 7;
            p[1] = static_cast<std::uint8_t>(y);
            p[2] = static_cast<std::uint8_t>(x);
        }
    return picture;
}

std::array<int, 3> At(const platform::RgbPicture& screen, int x, int y) {
    // The screen picture is packed without row padding, red first, so a pixel copied from
    // PlacePicture reads back as {x, y, 7}. Nothing checks the range: x and y must lie within the
    // screen. The result holds ints so that it compares with std::array{0, 0, 7}.
    const std::uint8_t* p = screen.rgb.data() + (static_cast<std::size_t>(y) * screen.width + x) * 3;
    return {p[0], p[1], p[2]};
}

TEST(WallpaperPlanTest, ScreenPictureIsCentredOnBlackOrTiled) {
    const picobject::Image picture = PlacePicture(30, 20);
    // The margins are (100 - 30) / 2 = 35 and (50 - 20) / 2 = 15, so the picture covers x 35 to 64
    // and y 15 to 34. The checks take its two opposite corners and then points just outside. The
    // constant blue of 7 tells the picture's own pixel 0,0 from the black around it.
    const platform::RgbPicture centred = desktop::ComposeScreenPicture(picture, 100, 50, false);
    ASSERT_EQ(centred.rgb.size(), 100u * 50 * 3);
    EXPECT_EQ(At(centred, 35, 15), (std::array{0, 0, 7}));
    EXPECT_EQ(At(centred, 64, 34), (std::array{29, 19, 7}));
    EXPECT_EQ(At(centred, 34, 15), (std::array{0, 0, 0}));
    EXPECT_EQ(At(centred, 65, 34), (std::array{0, 0, 0}));
    EXPECT_EQ(At(centred, 40, 35), (std::array{0, 0, 0}));

    // Tiling starts at the top left corner and repeats by remainder: 99 % 30 = 9 and 49 % 20 = 9.
    const platform::RgbPicture tiled = desktop::ComposeScreenPicture(picture, 100, 50, true);
    EXPECT_EQ(At(tiled, 0, 0), (std::array{0, 0, 7}));
    EXPECT_EQ(At(tiled, 31, 21), (std::array{1, 1, 7}));
    EXPECT_EQ(At(tiled, 99, 49), (std::array{9, 9, 7}));

    // Larger than the screen: its middle shows.
    const platform::RgbPicture cropped = desktop::ComposeScreenPicture(picture, 10, 4, false);
    // The part cut off on the left is (30 - 10) / 2 = 10 and at the top (20 - 4) / 2 = 8, so
    // screen pixel 9,3 shows picture pixel 19,11.
    EXPECT_EQ(At(cropped, 0, 0), (std::array{10, 8, 7}));
    EXPECT_EQ(At(cropped, 9, 3), (std::array{19, 11, 7}));
}

class WallpaperFileTest : public testing::Test {
protected:
    std::string WriteGif(const std::string& name) {
        picobject::test::WriteStripedGif(m_folder / name);
        return m_folder / name;
    }

    // Must stay the first member: the two below build their paths from it while the fixture is
    // constructed. GoogleTest makes a new fixture for each test, so none sees another's wallpaper
    // or profile.
    TempFolder m_folder;
    std::string m_wallpaperDir = m_folder / "data/kalidrome/Wallpaper";
    platform::ProfileStore m_profile{m_folder / "Kalidrome.ini"};
};

TEST_F(WallpaperFileTest, AnEightBitGifBecomesATwentyFourBitBmpInAFolderMadeForIt) {
    std::string error;
    const auto made = desktop::MakeWallpaperBitmap(WriteGif("few.gif"), m_wallpaperDir, error);
    ASSERT_TRUE(made) << error;
    EXPECT_EQ(*made, m_wallpaperDir + "/Wallpaper.bmp");
    // Reading the file back checks what reached the disk, not just the returned path.
    const auto written = picobject::LoadImageFile(*made);
    ASSERT_TRUE(written);
    EXPECT_EQ(written->source, picobject::Format::Bmp);
    EXPECT_EQ(written->bits, 24);
    EXPECT_EQ(written->width, 30);
    EXPECT_EQ(written->height, 20);
    EXPECT_EQ(desktop::WallpaperFolder("/d", "kalidrome"), "/d/kalidrome/Wallpaper");
}

TEST_F(WallpaperFileTest, ASourceNamedInLatin1IsRead) {
    std::string error;
    // The byte E9 followed by "t" or "." is not valid UTF-8, so this fails if the path is required
    // to be UTF-8 anywhere on the way to the file.
    EXPECT_TRUE(desktop::MakeWallpaperBitmap(WriteGif("\xE9t\xE9.gif"), m_wallpaperDir, error)) << error;
}

TEST_F(WallpaperFileTest, AnUnreadableSourceLeavesThePreviousWallpaperWhole) {
    std::string error;
    const auto made = desktop::MakeWallpaperBitmap(WriteGif("few.gif"), m_wallpaperDir, error);
    ASSERT_TRUE(made);
    // The bytes are kept before the failing call because both calls write to the same folder;
    // comparing them afterwards shows that a failed conversion never touched the finished file.
    const std::string before = ReadFile(*made);
    WriteFile(m_folder / "broken.jpg", "not a picture");
    EXPECT_FALSE(desktop::MakeWallpaperBitmap(m_folder / "broken.jpg", m_wallpaperDir, error));
    EXPECT_NE(error.find("broken.jpg"), std::string::npos);
    EXPECT_EQ(ReadFile(*made), before);
    // One entry means that the folder holds the wallpaper and nothing else.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(m_wallpaperDir), {}), 1) << "no temporary left";
}

TEST_F(WallpaperFileTest, ApplyingRecordsTheThreeValuesAndAMissingFileNothing) {
    std::string error;
    // A missing file counts as success, yet the profile must not even be created. This has to come
    // before the calls below, which do write the profile.
    EXPECT_TRUE(desktop::ApplyWallpaper(m_profile, m_folder / "gone.bmp", 1, error));
    EXPECT_FALSE(std::filesystem::exists(m_profile.Path())) << "a missing file records nothing";

    // No display here: GNOME's settings (kept in memory by the test's environment) show it.
    ASSERT_EQ(std::getenv("DISPLAY"), nullptr);
    const auto made = desktop::MakeWallpaperBitmap(WriteGif("few.gif"), m_wallpaperDir, error);
    ASSERT_TRUE(made);
    ASSERT_TRUE(desktop::ApplyWallpaper(m_profile, *made, 0, error)) << error;
    EXPECT_EQ(m_profile.GetString("Desktop", "Wallpaper"), *made);
    // The mode shows only in TileWallpaper, "0" for mode 0 and "1" for mode 1; WallpaperStyle is
    // "1" both times. The second call also shows that an earlier record is overwritten.
    EXPECT_EQ(m_profile.GetString("Desktop", "WallpaperStyle"), "1");
    EXPECT_EQ(m_profile.GetString("Desktop", "TileWallpaper"), "0");
    ASSERT_TRUE(desktop::ApplyWallpaper(m_profile, *made, 1, error)) << error;
    EXPECT_EQ(m_profile.GetString("Desktop", "TileWallpaper"), "1");
    EXPECT_EQ(m_profile.GetString("Desktop", "WallpaperStyle"), "1");
}

TEST(GSettingsStoreTest, AMissingSchemaIsReportedNotOpened) {
    std::string error;
    // GLib ends the process when settings are opened for a schema that is not installed, so the
    // schema has to be looked up first and its absence returned as a result.
    EXPECT_EQ(platform::WriteGSettingsStrings("org.kalidrome.test.absent", {{"picture-uri", "x"}}, error),
              platform::SettingsWrite::SchemaMissing);
    // The space is percent-encoded while the slashes stay as separators.
    EXPECT_EQ(platform::FileUri("/a b/Wallpaper.bmp"), "file:///a%20b/Wallpaper.bmp");
}

}  // namespace
