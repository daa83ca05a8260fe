// Copy and move into a folder: free names instead of replacing, nothing half-written, cancel
// within a long copy, and the free space.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/FileOperations.h"
#include "platform/FolderListing.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

using platform::FileOpStatus;

std::vector<std::string> Names(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : platform::ListFolder(folder)) names.push_back(entry.name);
    return names;
}

TEST(FileOperations, NumberedNamesKeepTheExtension) {
    const struct {
        const char* name;
        int number;
        const char* expected;
    } cases[] = {
        {"cat.jpg", 2, "cat (2).jpg"},       {"cat.jpg", 11, "cat (11).jpg"},
        {"NOTES.BMP.TXT", 2, "NOTES.BMP (2).TXT"}, {"README", 2, "README (2)"},
        {".profile", 3, ".profile (3)"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::NumberedName(c.name, c.number), c.expected) << c.name;
}

TEST(FileOperations, CopyTakesAFreeNameAndReplacesNothing) {
    TempFolder dir;
    WriteFile(dir / "src/cat.jpg", "new");
    WriteFile(dir / "out/cat.jpg", "old");
    WriteFile(dir / "out/cat (2).jpg", "older");
    ::chmod((dir / "src/cat.jpg").c_str(), 0640);
    const std::filesystem::file_time_type stamp = std::filesystem::file_time_type::clock::now() - std::chrono::hours(48);
    std::filesystem::last_write_time(dir / "src/cat.jpg", stamp);

    const auto result = platform::CopyFileIntoFolder(dir / "src/cat.jpg", dir / "out", "cat.jpg");
    ASSERT_EQ(result.status, FileOpStatus::Done) << result.error;
    EXPECT_EQ(result.destination, dir / "out/cat (3).jpg");
    EXPECT_EQ(ReadFile(dir / "out/cat.jpg"), "old");
    EXPECT_EQ(ReadFile(dir / "out/cat (2).jpg"), "older");
    EXPECT_EQ(ReadFile(result.destination), "new");
    EXPECT_EQ(ReadFile(dir / "src/cat.jpg"), "new");
    EXPECT_EQ(std::filesystem::last_write_time(result.destination), stamp);
    struct stat st;
    ASSERT_EQ(::stat(result.destination.c_str(), &st), 0);
    const mode_t mask = ::umask(0);
    ::umask(mask);
    EXPECT_EQ(st.st_mode & 0777, 0640u & ~mask);
}

TEST(FileOperations, FailuresSayWhyAndLeaveNothing) {
    TempFolder dir;
    WriteFile(dir / "src/cat.jpg", "cat");
    std::filesystem::create_directories(dir / "out");
    const struct {
        const char* what;
        platform::FileOpResult result;
    } cases[] = {
        {"copy of a missing file", platform::CopyFileIntoFolder(dir / "src/none.jpg", dir / "out", "none.jpg")},
        {"copy into a missing folder", platform::CopyFileIntoFolder(dir / "src/cat.jpg", dir / "nowhere", "cat.jpg")},
        {"copy of a folder", platform::CopyFileIntoFolder(dir / "src", dir / "out", "src")},
        {"move of a missing file", platform::MoveFileIntoFolder(dir / "src/none.jpg", dir / "out", "none.jpg")},
        {"move into a missing folder", platform::MoveFileIntoFolder(dir / "src/cat.jpg", dir / "nowhere", "cat.jpg")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.result.status, FileOpStatus::Failed) << c.what;
        EXPECT_FALSE(c.result.error.empty()) << c.what;
    }
    EXPECT_TRUE(Names(dir / "out").empty());
    EXPECT_EQ(ReadFile(dir / "src/cat.jpg"), "cat");
}

TEST(FileOperations, CancelStopsALongCopyAndLeavesNoPart) {
    TempFolder dir;
    const std::size_t size = 5 * platform::kCopyBlockBytes + 123;
    WriteFile(dir / "big.tif", std::string(size, 'x'));
    std::filesystem::create_directories(dir / "out");

    int asked = 0;
    std::vector<std::uint64_t> copied;
    const auto whole = platform::CopyFileIntoFolder(
        dir / "big.tif", dir / "out", "big.tif",
        [&] {
            ++asked;
            return false;
        },
        [&](std::uint64_t bytes) { copied.push_back(bytes); });
    ASSERT_EQ(whole.status, FileOpStatus::Done) << whole.error;
    EXPECT_EQ(std::filesystem::file_size(whole.destination), size);
    EXPECT_GE(asked, 6) << "asked at least once per block";
    EXPECT_GE(copied.size(), 6u) << "told after each block";
    EXPECT_TRUE(std::is_sorted(copied.begin(), copied.end()));
    EXPECT_EQ(copied.back(), size);

    asked = 0;
    const auto cancelled = platform::CopyFileIntoFolder(dir / "big.tif", dir / "out", "big.tif",
                                                        [&] { return ++asked > 2; });
    EXPECT_EQ(cancelled.status, FileOpStatus::Cancelled);
    EXPECT_EQ(Names(dir / "out"), std::vector<std::string>{"big.tif"});
}

TEST(FileOperations, MoveRenamesWithoutReplacing) {
    TempFolder dir;
    WriteFile(dir / "src/a.jpg", "moved");
    WriteFile(dir / "out/a.jpg", "there");
    const auto result = platform::MoveFileIntoFolder(dir / "src/a.jpg", dir / "out", "a.jpg");
    ASSERT_EQ(result.status, FileOpStatus::Done) << result.error;
    EXPECT_EQ(result.destination, dir / "out/a (2).jpg");
    EXPECT_EQ(ReadFile(result.destination), "moved");
    EXPECT_EQ(ReadFile(dir / "out/a.jpg"), "there");
    EXPECT_FALSE(std::filesystem::exists(dir / "src/a.jpg"));
}

TEST(FileOperations, DiskSpaceIsTheFileSystems) {
    TempFolder dir;
    platform::DiskSpace space;
    std::string error;
    ASSERT_TRUE(platform::QueryDiskSpace(dir.path(), space, error)) << error;
    const std::filesystem::space_info info = std::filesystem::space(dir.path());
    EXPECT_EQ(space.total, info.capacity);
    EXPECT_GT(space.available, 0u);
    EXPECT_LE(space.available, space.total);
    EXPECT_FALSE(platform::QueryDiskSpace(dir / "missing", space, error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
