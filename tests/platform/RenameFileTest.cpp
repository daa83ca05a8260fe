// A file's new name: the names that cannot be a file's and the names another file has are
// refused with the reason, and a rename never replaces a file.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/RenameFile.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace {

TEST(RenameFile, RefusesWhatCannotBeTheNewName) {
    TempFolder dir;
    WriteFile(dir / "cat.jpg", "cat");
    WriteFile(dir / "dog.jpg", "dog");
    std::filesystem::create_directory(dir / "sub");
    const struct {
        std::string name;
        const char* why;  // empty: accepted
    } cases[] = {
        {"kitty.jpg", ""},
        {"Cat.jpg", ""},
        {"cat.jpg", ""},  // unchanged
        {"", "a file name cannot be empty"},
        {".", "\".\" and \"..\" name folders, not files"},
        {"..", "\".\" and \"..\" name folders, not files"},
        {"a/b.jpg", "a file name cannot hold \"/\""},
        {std::string(256, 'x'), "a file name is at most 255 bytes long"},
        {std::string(255, 'x'), ""},
        {"dog.jpg", "a file of that name is there already"},
        {"sub", "a file of that name is there already"},
    };
    for (const auto& c : cases) EXPECT_EQ(platform::RefusedRename(dir / "cat.jpg", c.name), c.why) << c.name;
}

TEST(RenameFile, NeverReplacesAFile) {
    TempFolder dir;
    WriteFile(dir / "cat.jpg", "cat");
    WriteFile(dir / "dog.jpg", "dog");
    std::string error;
    EXPECT_FALSE(platform::RenameWithoutReplacing(dir / "cat.jpg", dir / "dog.jpg", error));
    EXPECT_EQ(error, "a file of that name is there already");
    EXPECT_EQ(ReadFile(dir / "dog.jpg"), "dog");
    EXPECT_EQ(ReadFile(dir / "cat.jpg"), "cat");
    ASSERT_TRUE(platform::RenameWithoutReplacing(dir / "cat.jpg", dir / "Cat.jpg", error)) << error;
    EXPECT_EQ(ReadFile(dir / "Cat.jpg"), "cat");
    EXPECT_FALSE(std::filesystem::exists(dir / "cat.jpg"));
    EXPECT_FALSE(platform::RenameWithoutReplacing(dir / "gone.jpg", dir / "new.jpg", error));
    EXPECT_FALSE(error.empty());
}

}  // namespace
