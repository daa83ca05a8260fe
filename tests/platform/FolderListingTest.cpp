#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/FolderListing.h"
#include "support/TempFolder.h"

namespace {

using platform::FileManagerLess;

TEST(FolderListing, FileManagerOrder) {
    const struct {
        const char* a;
        const char* b;
    } ordered[] = {
        {"apple", "Banana"},  {"Banana", "cherry"}, {"img2", "img10"},  {"img02", "img10"},
        {"a", "a1"},          {".hidden", "a"},     {"Trip", "trip"},   {"img02", "img2"},
        {"x9y", "x10"},       {"z", "é"},
    };
    for (const auto& o : ordered) {
        SCOPED_TRACE(std::string(o.a) + " < " + o.b);
        EXPECT_TRUE(FileManagerLess(o.a, o.b));
        EXPECT_FALSE(FileManagerLess(o.b, o.a));
    }
    EXPECT_FALSE(FileManagerLess("same", "same"));
}

TEST(FolderListing, ListsEverythingDirectlyInside) {
    TempFolder dir;
    std::filesystem::create_directories(dir / "beta/deeper");
    std::filesystem::create_directory(dir / ".Hidden");
    std::ofstream(dir / "Alpha.txt") << "x";
    std::ofstream(dir / "gamma 10") << "x";
    std::ofstream(dir / "gamma 9") << "x";
    std::filesystem::create_directory_symlink(dir / "beta", dir / "link to beta");
    std::filesystem::create_symlink(dir / "nowhere", dir / "dangling");

    std::vector<std::pair<std::string, bool>> listed;
    for (const auto& e : platform::ListFolder(dir.path())) listed.emplace_back(e.name, e.isFolder);
    const std::vector<std::pair<std::string, bool>> expected = {
        {".Hidden", true}, {"Alpha.txt", false}, {"beta", true},         {"dangling", false},
        {"gamma 9", false}, {"gamma 10", false}, {"link to beta", true},
    };
    EXPECT_EQ(listed, expected);
    EXPECT_TRUE(platform::ListFolder(dir / "missing").empty());
    EXPECT_TRUE(platform::ListFolder(dir / "Alpha.txt").empty());
}

}  // namespace
