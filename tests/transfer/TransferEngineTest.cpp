// The transfer engine over generated collections: what is taken, where it arrives, what a move
// leaves behind, failures, a move across file systems, a file gone in the middle, the bytes of one
// large file followed, and a cancel in the middle.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <map>
#include <thread>

#include "platform/FileOperations.h"
#include "platform/FolderListing.h"
#include "platform/ShellLink.h"
#include "support/FileBytes.h"
#include "support/TempFolder.h"
#include "transfer/TransferEngine.h"
#include "transfer/TransferWorker.h"

#include "ScratchMount.h"

namespace {

using transfer::TransferMode;

// Every file of folder with its bytes, hidden ones included.
std::map<std::string, std::string> Contents(const std::string& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : platform::ListFolder(folder)) files[entry.name] = ReadFile(folder + "/" + entry.name);
    return files;
}

// A file of the fixture: "-> path" makes a shortcut to that path (under the fixture), "=> path"
// a symbolic link to an absolute path, anything else the file's bytes.
struct Item {
    std::string path;
    std::string content;
};

void Lay(const TempFolder& root, const std::vector<Item>& items) {
    for (const Item& item : items) {
        const std::string path = root / item.path;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        if (item.content.rfind("-> ", 0) == 0) {
            ASSERT_TRUE(platform::CreateShortcut(root / item.content.substr(3), path));
        } else if (item.content.rfind("=> ", 0) == 0) {
            std::filesystem::create_symlink(item.content.substr(3), path);
        } else {
            WriteFile(path, item.content);
        }
    }
}

struct Case {
    const char* name;
    std::vector<Item> before;  // collection "coll", pictures elsewhere, the target "out"
    TransferMode mode;
    int includeSubfolders;
    std::uint64_t files, bytes;                    // as counted
    std::map<std::string, std::string> arrived;    // everything in "out" afterwards
    std::vector<std::string> gone, stay;           // fixture paths
    std::size_t failures;
};

const Item kCat{"pics/cat.jpg", "meow"};
const Item kCatEntry{"coll/cat.jpg.lnk", "-> pics/cat.jpg"};

const Case kCases[] = {
    {"a shortcut's picture is copied; source and shortcut stay",
     {kCat, kCatEntry}, TransferMode::Copy, 0, 1, 4, {{"cat.jpg", "meow"}}, {}, {"pics/cat.jpg", "coll/cat.jpg.lnk"}, 0},
    {"a move takes the picture, the shortcut and the emptied collection",
     {kCat, kCatEntry}, TransferMode::Move, 0, 1, 4, {{"cat.jpg", "meow"}}, {"pics/cat.jpg", "coll"}, {"pics"}, 0},
    {"case is kept: a picture named in capitals arrives so",
     {{"pics/Cat.JPG", "meow"}, {"coll/Cat.JPG.lnk", "-> pics/Cat.JPG"}}, TransferMode::Copy, 0, 1, 4,
     {{"Cat.JPG", "meow"}}, {}, {}, 0},
    {"a shortcut to a text file is not taken",
     {{"pics/readme.txt", "text"}, {"coll/readme.txt.lnk", "-> pics/readme.txt"}}, TransferMode::Copy, 0, 0, 0,
     {}, {}, {"pics/readme.txt"}, 0},
    {"a file whose name merely contains an image pattern is taken",
     {{"coll/NOTES.BMP.TXT", "notes"}}, TransferMode::Copy, 0, 1, 5, {{"NOTES.BMP.TXT", "notes"}}, {}, {}, 0},
    {"subfolders off: a subfolder's entries are left",
     {kCat, {"coll/sub/cat.jpg.lnk", "-> pics/cat.jpg"}}, TransferMode::Copy, 0, 0, 0, {}, {}, {}, 0},
    {"subfolders on: every depth lands in the one folder",
     {kCat, {"pics/b.gif", "gif"}, {"coll/b.gif.lnk", "-> pics/b.gif"}, {"coll/sub/deep/cat.jpg.lnk", "-> pics/cat.jpg"}},
     TransferMode::Copy, 1, 2, 7, {{"b.gif", "gif"}, {"cat.jpg", "meow"}}, {}, {}, 0},
    {"two a.jpg from two folders are both kept",
     {{"pics/one/a.jpg", "first"}, {"pics/two/a.jpg", "second"}, {"coll/a.jpg.lnk", "-> pics/one/a.jpg"},
      {"coll/sub/a.jpg.lnk", "-> pics/two/a.jpg"}},
     TransferMode::Copy, 1, 2, 11, {{"a.jpg", "first"}, {"a (2).jpg", "second"}}, {}, {}, 0},
    {"two a.jpg moved: both kept, both shortcuts and the collection gone",
     {{"pics/one/a.jpg", "first"}, {"pics/two/a.jpg", "second"}, {"coll/a.jpg.lnk", "-> pics/one/a.jpg"},
      {"coll/sub/a.jpg.lnk", "-> pics/two/a.jpg"}},
     TransferMode::Move, 1, 2, 11, {{"a.jpg", "first"}, {"a (2).jpg", "second"}},
     {"pics/one/a.jpg", "pics/two/a.jpg", "coll"}, {}, 0},
    {"a file already in the target is kept",
     {{"out/a.jpg", "mine"}, {"pics/a.jpg", "theirs"}, {"coll/a.jpg.lnk", "-> pics/a.jpg"}}, TransferMode::Copy, 0,
     1, 6, {{"a.jpg", "mine"}, {"a (2).jpg", "theirs"}}, {}, {}, 0},
    {"a file already in the target is kept by a move too",
     {{"out/a.jpg", "mine"}, {"pics/a.jpg", "theirs"}, {"coll/a.jpg.lnk", "-> pics/a.jpg"}}, TransferMode::Move, 0,
     1, 6, {{"a.jpg", "mine"}, {"a (2).jpg", "theirs"}}, {"pics/a.jpg"}, {}, 0},
    {"an empty collection", {{"coll/.keep", ""}}, TransferMode::Copy, 1, 0, 0, {}, {}, {"coll"}, 0},
    {"a shortcut to a missing file is skipped, not counted",
     {{"coll/gone.jpg.lnk", "-> pics/gone.jpg"}}, TransferMode::Move, 0, 0, 0, {}, {}, {"coll/gone.jpg.lnk"}, 0},
    {"two shortcuts to one file: one copy",
     {kCat, kCatEntry, {"coll/sub/cat.jpg.lnk", "-> pics/cat.jpg"}}, TransferMode::Copy, 1, 1, 4,
     {{"cat.jpg", "meow"}}, {}, {}, 0},
    {"an unreadable file fails, the rest goes on",
     {kCat, kCatEntry, {"pics/broken.jpg", "=> /proc/self/mem"}, {"coll/broken.jpg.lnk", "-> pics/broken.jpg"}},
     TransferMode::Copy, 0, 2, 4, {{"cat.jpg", "meow"}}, {}, {"pics/cat.jpg"}, 1},
    {"a name that is not UTF-8 arrives byte for byte",
     {{"pics/\xE9t\xE9/caf\xE9.jpg", "latin"}, {"coll/caf\xE9.jpg.lnk", "-> pics/\xE9t\xE9/caf\xE9.jpg"}},
     TransferMode::Move, 0, 1, 5, {{"caf\xE9.jpg", "latin"}}, {"pics/\xE9t\xE9/caf\xE9.jpg", "coll"}, {}, 0},
    {"the target inside the collection is not walked",
     {kCat, kCatEntry, {"coll/out/old.jpg", "old"}}, TransferMode::Copy, 1, 1, 4,
     {{"old.jpg", "old"}, {"cat.jpg", "meow"}}, {}, {}, 0},
};

TEST(TransferEngine, Cases) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        TempFolder root;
        Lay(root, c.before);
        const bool targetInside = std::filesystem::exists(root / "coll/out");
        const std::string out = targetInside ? root / "coll/out" : root / "out";
        std::filesystem::create_directories(out);
        const transfer::TransferRequest request{root / "coll", out, c.includeSubfolders, c.mode, root / "kept"};

        const transfer::TransferPlan plan = transfer::PlanTransfer(request);
        EXPECT_EQ(plan.Totals().files, c.files);
        EXPECT_EQ(plan.Totals().bytes, c.bytes);

        std::vector<std::uint64_t> progress;
        const transfer::TransferReport report = transfer::TransferCollectionFiles(
            plan, {[&](const transfer::TransferReport& soFar) { progress.push_back(soFar.filesDone); }, {}, {}});
        EXPECT_EQ(Contents(out), c.arrived);
        EXPECT_EQ(report.transferred + report.failures.size(), c.files);
        EXPECT_EQ(report.failures.size(), c.failures);
        for (const auto& failure : report.failures) EXPECT_FALSE(failure.reason.empty()) << failure.path;
        EXPECT_EQ(progress.size(), c.files) << "one report per file";
        EXPECT_FALSE(report.cancelled);
        for (const std::string& path : c.gone) EXPECT_FALSE(std::filesystem::exists(root / path)) << path;
        for (const std::string& path : c.stay) EXPECT_TRUE(std::filesystem::exists(root / path)) << path;
    }
}

TEST(TransferEngine, MoveNeverRemovesTheKeptFolder) {
    TempFolder root;
    Lay(root, {kCat, {"Favourites/cat.jpg.lnk", "-> pics/cat.jpg"}});
    std::filesystem::create_directories(root / "out");
    const auto report = transfer::TransferCollectionFiles(
        {root / "Favourites", root / "out", 0, TransferMode::Move, root / "Favourites"});
    EXPECT_EQ(report.transferred, 1u);
    EXPECT_TRUE(std::filesystem::is_directory(root / "Favourites"));
    EXPECT_TRUE(std::filesystem::is_empty(root / "Favourites"));
}

TEST(TransferEngine, MoveAcrossFileSystems) {
    TempFolder root;
    ScratchMount mount(root / "other", ScratchMount::kWritable);
    if (!mount.mounted()) GTEST_SKIP() << "a move across file systems needs a tmpfs, which only root can mount";
    // More than one block of a copy, and not a repeating pattern of one.
    std::string bytes((9 << 20) + 7, '\0');
    std::uint32_t state = 1;
    for (char& b : bytes) b = static_cast<char>((state = state * 1664525u + 1013904223u) >> 24);
    Lay(root, {{"pics/big.tif", bytes}, {"coll/big.tif.lnk", "-> pics/big.tif"},
               {"pics/broken.jpg", "=> /proc/self/mem"}, {"coll/broken.jpg.lnk", "-> pics/broken.jpg"}});
    std::filesystem::create_directories(root / "other/out");

    const auto report = transfer::TransferCollectionFiles(
        {root / "coll", root / "other/out", 0, TransferMode::Move, {}});
    ASSERT_EQ(report.transferred, 1u);
    ASSERT_EQ(report.failures.size(), 1u) << "the unreadable file";
    EXPECT_EQ(report.failures[0].path, root / "pics/broken.jpg");
    EXPECT_TRUE(ReadFile(root / "other/out/big.tif") == bytes) << "the moved bytes are the source's";
    EXPECT_FALSE(std::filesystem::exists(root / "pics/big.tif"));
    EXPECT_FALSE(std::filesystem::exists(root / "coll/big.tif.lnk"));
    EXPECT_TRUE(std::filesystem::is_symlink(root / "pics/broken.jpg")) << "a file that failed stays";
    EXPECT_TRUE(std::filesystem::exists(root / "coll/broken.jpg.lnk")) << "and so does its shortcut";
    EXPECT_EQ(platform::ListFolder(root / "other/out").size(), 1u) << "no temporary file left";
}

// The count is taken before anything moves; a file deleted after it is not silently left out.
TEST(TransferEngine, AFileGoneMidwayFailsWithItsReason) {
    for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
        SCOPED_TRACE(mode == TransferMode::Copy ? "copy" : "move");
        TempFolder root;
        Lay(root, {{"pics/a.jpg", "a"}, {"pics/b.jpg", "b"}, {"pics/c.jpg", "c"}, {"coll/a.jpg.lnk", "-> pics/a.jpg"},
                   {"coll/b.jpg.lnk", "-> pics/b.jpg"}, {"coll/c.jpg.lnk", "-> pics/c.jpg"}});
        std::filesystem::create_directories(root / "out");
        const transfer::TransferPlan plan = transfer::PlanTransfer({root / "coll", root / "out", 0, mode, {}});
        ASSERT_EQ(plan.Totals().files, 3u);
        transfer::TransferHooks hooks;
        hooks.fileDone = [&](const transfer::TransferReport& soFar) {
            if (soFar.filesDone == 1) std::filesystem::remove(root / "pics/c.jpg");
        };
        const auto report = transfer::TransferCollectionFiles(plan, hooks);
        EXPECT_EQ(report.transferred, 2u);
        ASSERT_EQ(report.failures.size(), 1u) << "the file counted is accounted for";
        EXPECT_EQ(report.failures[0].path, root / "pics/c.jpg");
        EXPECT_NE(report.failures[0].reason.find("No such file or directory"), std::string::npos)
            << report.failures[0].reason;
        EXPECT_EQ(report.filesDone, plan.Totals().files);
        EXPECT_EQ(Contents(root / "out"), (std::map<std::string, std::string>{{"a.jpg", "a"}, {"b.jpg", "b"}}));
        EXPECT_TRUE(std::filesystem::exists(root / "coll/c.jpg.lnk")) << "the failed file's shortcut stays";
    }
}

// One file of several copy blocks: the bytes move on before the file is done.
TEST(TransferEngine, BytesFollowedWithinOneLargeFile) {
    TempFolder root;
    const std::size_t size = 2 * platform::kCopyBlockBytes + 4099;
    Lay(root, {{"pics/small.bmp", "12345"}, {"pics/zz-big.tif", std::string(size, 'x')},
               {"coll/small.bmp.lnk", "-> pics/small.bmp"}, {"coll/zz-big.tif.lnk", "-> pics/zz-big.tif"}});
    std::filesystem::create_directories(root / "out");
    std::vector<std::uint64_t> within;  // bytesDone reported while the big file is copied
    bool bigDone = false;
    transfer::TransferHooks hooks;
    hooks.fileDone = [&](const transfer::TransferReport& soFar) { bigDone = soFar.filesDone == 2; };
    hooks.bytesDone = [&](std::uint64_t bytes) {
        if (!bigDone && bytes > 5) within.push_back(bytes);
    };
    const auto report = transfer::TransferCollectionFiles({root / "coll", root / "out", 0, TransferMode::Copy, {}}, hooks);
    ASSERT_EQ(report.transferred, 2u);
    EXPECT_EQ(report.bytesDone, size + 5);
    ASSERT_GE(within.size(), 2u) << "the bar moves within the big file";
    EXPECT_LT(within.front(), 5 + size / 2) << "its first block";
    EXPECT_TRUE(std::is_sorted(within.begin(), within.end()));
    EXPECT_LE(within.back(), size + 5);
    EXPECT_GE(within.front(), 5u + platform::kCopyBlockBytes / 2) << "counted on from the small file's bytes";
}

TEST(TransferWorker, DoneShareFollowsBytesAndFiles) {
    const struct {
        const char* name;
        std::uint64_t filesDone, bytesDone, files, bytes;
        double share;
    } cases[] = {
        {"nothing to do", 0, 0, 0, 0, 0.0},
        {"half of one large file", 0, 500, 1, 1000, 500.0 / 1001},
        {"one large file done", 1, 1000, 1, 1000, 1.0},
        {"empty files count by number", 2, 0, 4, 0, 0.5},
        {"a file that grew is no more than all", 1, 2000, 1, 1000, 1.0},
    };
    for (const auto& c : cases) {
        transfer::TransferWorker::Progress progress;
        progress.filesDone = c.filesDone;
        progress.bytesDone = c.bytesDone;
        EXPECT_DOUBLE_EQ(transfer::DoneShare(progress, {c.files, c.bytes}), c.share) << c.name;
    }
}

// 200 pictures behind 200 shortcuts; afterwards each is whole in exactly one place.
class CancelledTransfer : public ::testing::Test {
protected:
    static constexpr int kFiles = 200;
    static std::string Name(int i) { return "p" + std::to_string(1000 + i) + ".bmp"; }
    virtual std::size_t FileBytes() const { return 16 << 10; }
    std::string Bytes(int i) const { return std::string(FileBytes(), static_cast<char>('a' + i % 26)); }

    void SetUp() override {
        std::filesystem::create_directories(m_root / "coll");
        for (int i = 0; i < kFiles; ++i) {
            WriteFile(m_root / ("pics/" + Name(i)), Bytes(i));
            ASSERT_TRUE(platform::CreateShortcut(m_root / ("pics/" + Name(i)), m_root / ("coll/" + Name(i) + ".lnk")));
        }
        std::filesystem::create_directories(m_root / "out");
    }

    // Every picture whole at the destination or untouched at its source, never both nor neither;
    // the number at the destination.
    int CheckEachFileInOnePlace(TransferMode mode) {
        int arrived = 0;
        for (int i = 0; i < kFiles; ++i) {
            const std::string source = m_root / ("pics/" + Name(i));
            const std::string destination = m_root / ("out/" + Name(i));
            const bool there = std::filesystem::exists(destination);
            if (there) {
                ++arrived;
                EXPECT_EQ(ReadFile(destination), Bytes(i)) << Name(i);
            }
            if (mode == TransferMode::Copy || !there) {
                EXPECT_EQ(ReadFile(source), Bytes(i)) << Name(i);
            }
            if (mode == TransferMode::Move) {
                EXPECT_NE(there, std::filesystem::exists(source)) << Name(i);
                EXPECT_NE(there, std::filesystem::exists(m_root / ("coll/" + Name(i) + ".lnk"))) << Name(i);
            }
        }
        EXPECT_EQ(platform::ListFolder(m_root / "out").size(), static_cast<std::size_t>(arrived))
            << "no temporary file left";
        return arrived;
    }

    TempFolder m_root;
};

TEST_F(CancelledTransfer, StopsRightAfterTheFileInHand) {
    for (const TransferMode mode : {TransferMode::Copy, TransferMode::Move}) {
        SCOPED_TRACE(mode == TransferMode::Copy ? "copy" : "move");
        if (mode == TransferMode::Move) {
            std::filesystem::remove_all(m_root / "out");
            std::filesystem::remove_all(m_root / "pics");
            std::filesystem::remove_all(m_root / "coll");
            SetUp();
        }
        bool stop = false;
        transfer::TransferHooks hooks;
        hooks.fileDone = [&](const transfer::TransferReport& soFar) { stop = soFar.filesDone == kFiles / 2; };
        hooks.cancelled = [&] { return stop; };
        const auto report = transfer::TransferCollectionFiles({m_root / "coll", m_root / "out", 0, mode, {}}, hooks);
        EXPECT_TRUE(report.cancelled);
        EXPECT_EQ(report.transferred, static_cast<std::uint64_t>(kFiles / 2));
        EXPECT_EQ(CheckEachFileInOnePlace(mode), kFiles / 2);
        EXPECT_TRUE(std::filesystem::is_directory(m_root / "coll")) << "a cancelled move removes no collection";
    }
}

// Pictures big enough that the worker is still copying when the test cancels it.
class CancelledWorker : public CancelledTransfer {
protected:
    std::size_t FileBytes() const override { return 1 << 20; }
};

TEST_F(CancelledWorker, StopsWhenCancelledFromAnotherThread) {
    transfer::TransferWorker worker;
    worker.Start(transfer::PlanTransfer({m_root / "coll", m_root / "out", 0, TransferMode::Copy, {}}));
    while (worker.Snapshot().filesDone < 20 && !worker.Snapshot().finished) std::this_thread::yield();
    worker.Cancel();
    worker.Join();
    const auto progress = worker.Snapshot();
    const auto report = worker.Report();
    EXPECT_TRUE(progress.finished);
    EXPECT_TRUE(report.cancelled);
    EXPECT_LT(report.transferred, static_cast<std::uint64_t>(kFiles));
    EXPECT_EQ(progress.filesDone, report.filesDone);
    ASSERT_TRUE(progress.space.has_value());
    EXPECT_GT(progress.space->total, 0u);
    EXPECT_EQ(CheckEachFileInOnePlace(TransferMode::Copy), static_cast<int>(report.transferred));
}

}  // namespace
