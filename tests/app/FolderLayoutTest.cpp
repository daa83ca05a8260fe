#include "app/FolderLayout.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/ProfileStore.h"

namespace fs = std::filesystem;

namespace {

enum class Stored { Nothing, OtherFolder, DeletedFolder, PlainFile, OtherFolderWithSlash };

struct Case {
    const char* name;
    Stored stored;
    bool expectDefaultRoot;
    bool expectSubfolders;
};

class PrepareFoldersTest : public ::testing::TestWithParam<Case> {};

TEST_P(PrepareFoldersTest, SettlesTheRoot) {
    const Case& c = GetParam();
    const fs::path scratch = fs::temp_directory_path() / ("folders-" + std::to_string(getpid()) + c.name);
    fs::remove_all(scratch);
    fs::create_directories(scratch);
    const fs::path other = scratch / "elsewhere" / "My Root";
    const std::string defaultRoot = app::DefaultRootDir((scratch / "data").string(), "kalidrome");

    platform::ProfileStore profile((scratch / "config" / "Kalidrome.ini").string());
    std::string stored;
    switch (c.stored) {
        case Stored::Nothing: break;
        case Stored::OtherFolder: fs::create_directories(other); stored = other.string(); break;
        case Stored::OtherFolderWithSlash: fs::create_directories(other); stored = other.string() + "/"; break;
        case Stored::DeletedFolder: stored = other.string(); break;
        case Stored::PlainFile:
            fs::create_directories(other.parent_path());
            std::ofstream(other) << "not a folder";
            stored = other.string();
            break;
    }
    if (!stored.empty()) profile.WriteString("Paths", "RootDir", stored);

    const collections::StoreFolders folders = app::PrepareFolders(profile, defaultRoot);

    const std::string root = c.expectDefaultRoot ? defaultRoot : stored;
    EXPECT_EQ(folders.root, root);
    EXPECT_EQ(profile.GetString("Paths", "RootDir"), root);
    EXPECT_EQ(folders.collections, root + "/Collection");
    EXPECT_EQ(folders.favourites, root + "/Collection/Favourites");
    EXPECT_EQ(folders.history, root + "/Scan and play history");
    EXPECT_EQ(fs::is_directory(folders.collections), c.expectSubfolders);
    EXPECT_EQ(fs::is_directory(folders.favourites), c.expectSubfolders);
    EXPECT_EQ(fs::is_directory(folders.history), c.expectSubfolders);
    if (c.stored == Stored::DeletedFolder) {
        EXPECT_FALSE(fs::exists(other)) << "nothing is recreated or moved";
    }
    if (c.stored == Stored::PlainFile) {
        EXPECT_TRUE(fs::is_regular_file(other));
    }
    fs::remove_all(scratch);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PrepareFoldersTest,
    ::testing::Values(Case{"EmptyProfile", Stored::Nothing, true, true},
                      Case{"ExistingFolderElsewhere", Stored::OtherFolder, false, true},
                      Case{"DeletedFolder", Stored::DeletedFolder, true, true},
                      Case{"PlainFile", Stored::PlainFile, false, false},
                      Case{"TrailingSeparator", Stored::OtherFolderWithSlash, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PrepareFolders, ExistingSubfoldersAndTheirContentStay) {
    const fs::path scratch = fs::temp_directory_path() / ("folders-keep-" + std::to_string(getpid()));
    fs::remove_all(scratch);
    const std::string root = (scratch / "root").string();
    fs::create_directories(root + "/Collection/Favourites");
    std::ofstream(root + "/Collection/Favourites/cat.jpg.lnk") << "x";
    platform::ProfileStore profile((scratch / "Kalidrome.ini").string());
    profile.WriteString("Paths", "RootDir", root);

    app::PrepareFolders(profile, (scratch / "default").string());
    EXPECT_TRUE(fs::exists(root + "/Collection/Favourites/cat.jpg.lnk"));
    EXPECT_TRUE(fs::is_directory(root + "/Scan and play history"));
    EXPECT_FALSE(fs::exists(scratch / "default"));
    fs::remove_all(scratch);
}

}  // namespace
