// The command line, the recent-file list and the dialog filter: small rules of start-up and Open.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "app/CommandLine.h"
#include "document/RecentFileList.h"
#include "platform/DialogFilter.h"
#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace {

TEST(JoinCommandLine, TheWholeTextAfterTheProgramIsOnePath) {
    struct Case {
        std::vector<const char*> argv;
        std::string expected;
    };
    const Case cases[] = {
        {{"kalidrome"}, ""},
        {{"kalidrome", "/pics/cat.jpg"}, "/pics/cat.jpg"},
        {{"kalidrome", "/my pics/cat one.jpg"}, "/my pics/cat one.jpg"},
        {{"kalidrome", "/my", "pics/cat", "one.jpg"}, "/my pics/cat one.jpg"},
        {{"kalidrome", "\"/quoted path/a.jpg\""}, "\"/quoted path/a.jpg\""},
        {{"kalidrome", "  spaced  "}, "  spaced  "},
    };
    for (const Case& c : cases)
        EXPECT_EQ(app::JoinCommandLine(static_cast<int>(c.argv.size()), c.argv.data()), c.expected);
}

TEST(RecentFileList, KeepsFourNewestFirstInTheProfile) {
    const auto path = std::filesystem::temp_directory_path() / ("recent-" + std::to_string(getpid()) + ".ini");
    std::filesystem::remove(path);
    platform::ProfileStore profile(path.string());
    document::RecentFileList list(4);
    for (const char* f : {"/a.jpg", "/b.jpg", "/c.jpg", "/d.jpg", "/e.jpg", "/c.jpg", "/C.jpg"})
        list.Add(f, profile);
    const std::vector<std::string> expected = {"/C.jpg", "/c.jpg", "/e.jpg", "/d.jpg"};
    EXPECT_EQ(list.Files(), expected);

    document::RecentFileList reloaded(4);
    reloaded.Load(profile);
    EXPECT_EQ(reloaded.Files(), expected);
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/C.jpg");
    EXPECT_EQ(profile.GetString("Recent File List", "File4"), "/d.jpg");
    EXPECT_EQ(profile.GetString("Recent File List", "File5", "none"), "none");

    reloaded.Remove(0, profile);
    EXPECT_EQ(profile.GetString("Recent File List", "File1"), "/c.jpg");
    EXPECT_EQ(profile.GetString("Recent File List", "File4", "none"), "none");
    std::filesystem::remove(path);
}

TEST(DialogFilter, ImageFilterKeepsItsTextsAndMatchesAnyCase) {
    const auto entries = platform::ParseDialogFilter(res::kImageFileFilter);
    ASSERT_EQ(entries.size(), 13u) << "the closing \"||\" adds no entry";
    EXPECT_EQ(entries[0].description, "Supported files(*.bmp;*.gif;*.jpg;*.tga;*.pcx;*.tif;*.png;*.webp;*.avif;*.heic;*.jxl;*.svg)");
    EXPECT_EQ(entries[0].patterns, (std::vector<std::string>{"*.bmp", "*.gif", "*.jpg", "*.tga", "*.pcx", "*.tif",
                                                             "*.png", "*.webp", "*.avif", "*.heic", "*.jxl", "*.svg"}));
    EXPECT_EQ(entries[5].description, "Jpeg Files(*.JPG)");
    EXPECT_EQ(entries[5].patterns, (std::vector<std::string>{"*.JPG"}));
    EXPECT_EQ(entries[7].description, "PNG Files(*.PNG)");
    EXPECT_EQ(entries[7].patterns, (std::vector<std::string>{"*.PNG"}));
    EXPECT_EQ(entries[8].description, "WebP Files(*.WEBP)");
    EXPECT_EQ(entries[8].patterns, (std::vector<std::string>{"*.WEBP"}));
    EXPECT_EQ(entries[9].description, "AVIF Files(*.AVIF)");
    EXPECT_EQ(entries[10].description, "HEIC Files(*.HEIC)");
    EXPECT_EQ(entries[10].patterns, (std::vector<std::string>{"*.HEIC"}));
    EXPECT_EQ(entries[11].description, "JPEG XL Files(*.JXL)");
    EXPECT_EQ(entries[11].patterns, (std::vector<std::string>{"*.JXL"}));
    EXPECT_EQ(entries[12].description, "SVG Files(*.SVG)");
    EXPECT_EQ(entries[12].patterns, (std::vector<std::string>{"*.SVG"}));

    EXPECT_EQ(platform::CaseInsensitiveWildcard("BMP Files(*.BMP)|*.BMP|Any| *.a1; b?_|||"),
              "BMP Files(*.BMP)|*.[bB][mM][pP]|Any|*.[aA]1;[bB]?_");
}

}  // namespace
