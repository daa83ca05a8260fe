// The freedesktop Trash through GIO: the file and its record land in the home Trash, come back
// where they stood, and a file that took their place is never replaced.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "platform/Trash.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

// XDG_DATA_HOME must be set before these tests run, since a path cannot be built from a null
// pointer.
fs::path HomeTrash() { return fs::path(std::getenv("XDG_DATA_HOME")) / "Trash"; }

TEST(Trash, FileAndRecordGoToTheHomeTrashAndComeBack) {
    TempFolder dir;
    // Two files of one name: each record names its own place, each comes back to it.
    WriteFile(dir / "a/cat 1%.jpg", "first");
    WriteFile(dir / "b/cat 1%.jpg", "second");
    std::string error;
    const auto first = platform::MoveToTrash(dir / "a/cat 1%.jpg", error);
    ASSERT_TRUE(first) << error;
    const auto second = platform::MoveToTrash(dir / "b/cat 1%.jpg", error);
    ASSERT_TRUE(second) << error;
    EXPECT_FALSE(fs::exists(dir / "a/cat 1%.jpg"));
    // Takes the addresses of the two results, so the loop checks the records themselves and not
    // copies.
    for (const auto* t : {&*first, &*second}) {
        EXPECT_EQ(fs::path(t->kept).parent_path(), HomeTrash() / "files");
        EXPECT_EQ(fs::path(t->info).parent_path(), HomeTrash() / "info");
        EXPECT_TRUE(ReadFile(t->info).find("DeletionDate=") != std::string::npos);
    }
    // Both files have the same name and land in the same folder, so the second must be kept under
    // another name or it would overwrite the first.
    EXPECT_NE(first->kept, second->kept);
    EXPECT_EQ(ReadFile(second->kept), "second");
    // The record holds the original path percent-encoded with its slashes kept: the space becomes
    // %20 and the percent sign %25.
    EXPECT_TRUE(ReadFile(first->info).find("Path=" + dir.path() + "/a/cat%201%25.jpg") != std::string::npos)
        << ReadFile(first->info);

    // Restored in the opposite order of trashing, so each file must find its place through its own
    // record and not through its position in the Trash.
    ASSERT_TRUE(platform::RestoreFromTrash(*second, error)) << error;
    ASSERT_TRUE(platform::RestoreFromTrash(*first, error)) << error;
    EXPECT_EQ(ReadFile(dir / "a/cat 1%.jpg"), "first");
    EXPECT_EQ(ReadFile(dir / "b/cat 1%.jpg"), "second");
    EXPECT_FALSE(fs::exists(first->kept));
    EXPECT_FALSE(fs::exists(first->info));
    EXPECT_FALSE(fs::exists(second->info));
}

TEST(Trash, RestoreReplacesNothingAndKeepsTheTrashedFile) {
    TempFolder dir;
    WriteFile(dir / "dog.bmp", "old");
    std::string error;
    const auto trashed = platform::MoveToTrash(dir / "dog.bmp", error);
    ASSERT_TRUE(trashed) << error;
    // Takes the original place while the old file is in the Trash, which is what the restore must
    // notice.
    WriteFile(dir / "dog.bmp", "new");
    EXPECT_FALSE(platform::RestoreFromTrash(*trashed, error));
    EXPECT_EQ(error, "a file now stands there");
    EXPECT_EQ(ReadFile(dir / "dog.bmp"), "new");
    // A refused restore leaves both the kept file and its record, so nothing is lost.
    EXPECT_EQ(ReadFile(trashed->kept), "old");
    EXPECT_TRUE(fs::exists(trashed->info));

    // Emptied from the Trash meanwhile: said so, nothing appears.
    fs::remove(dir / "dog.bmp");
    // Only the kept file goes and its record stays. Since dog.bmp was removed first, the place is
    // free and the missing file alone makes the restore fail.
    fs::remove(trashed->kept);
    EXPECT_FALSE(platform::RestoreFromTrash(*trashed, error));
    EXPECT_EQ(error, "the Trash no longer holds it");
    EXPECT_FALSE(fs::exists(dir / "dog.bmp"));
}

TEST(Trash, FailuresSayWhyAndLeaveTheFile) {
    TempFolder dir;
    std::string error;
    EXPECT_FALSE(platform::MoveToTrash(dir / "missing.jpg", error));
    EXPECT_FALSE(error.empty());
    // Emptied so that the next check cannot pass on the message left by MoveToTrash.
    error.clear();
    EXPECT_FALSE(platform::DeleteForGood(dir / "missing.jpg", error));
    EXPECT_FALSE(error.empty());
    WriteFile(dir / "gone.jpg", "x");
    EXPECT_TRUE(platform::DeleteForGood(dir / "gone.jpg", error));
    EXPECT_FALSE(fs::exists(dir / "gone.jpg"));
    // Deleting for good must bypass the Trash, so no copy may turn up under the file's own name.
    EXPECT_FALSE(fs::exists(HomeTrash() / "files" / "gone.jpg"));
}

}  // namespace
