#include "document/SafeSave.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <thread>

namespace fs = std::filesystem;

namespace {

class SafeSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() / ("save-" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_picture = InitImageObject(KALIDROME_FIXTURES "/bmp24.bmp", nullptr, -1, -1);
        ASSERT_TRUE(IsLoaded(m_picture));
    }
    void TearDown() override {
        DeleteImageObject(m_picture);
        fs::remove_all(m_dir);
    }
    std::string Read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    size_t FilesInFolder() { return static_cast<size_t>(std::distance(fs::directory_iterator(m_dir), {})); }
    std::set<std::string> NamesInFolder() {
        std::set<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_dir)) names.insert(entry.path().filename().string());
        return names;
    }
    // Whether files in the test's folder can be made without a name, as the save makes them.
    bool UnnamedFilesWork() {
        const int fd = ::open(m_dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
        if (fd < 0) return false;
        ::close(fd);
        return true;
    }

    fs::path m_dir;
    PicHandle m_picture = nullptr;
};

TEST_F(SafeSaveTest, ReplacesTheFileWithTheNewPictureAndKeepsItsMode) {
    const fs::path target = m_dir / "cat.gif";
    std::ofstream(target) << "old content";
    ::chmod(target.c_str(), 0640);
    std::string error;
    ASSERT_TRUE(document::SavePictureSafely(m_picture, target.string(), error)) << error;
    PicHandle back = InitImageObject(target.c_str(), nullptr, -1, -1);
    EXPECT_TRUE(IsLoaded(back));
    EXPECT_STREQ(GetExtention(back, -1), ".gif");
    DeleteImageObject(back);
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0640));
    EXPECT_EQ(FilesInFolder(), 1u) << "no temporary file stays";
}

TEST_F(SafeSaveTest, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path target = m_dir / "cat.bmp";
    std::ofstream(target) << "old content";
    PicHandle empty = InitImageObject();
    std::string error;
    EXPECT_FALSE(document::SavePictureSafely(empty, target.string(), error));
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(Read(target), "old content");
    EXPECT_EQ(FilesInFolder(), 1u);
    DeleteImageObject(empty);

    error.clear();
    EXPECT_FALSE(document::SavePictureSafely(m_picture, (m_dir / "no such folder" / "x.bmp").string(), error));
    EXPECT_NE(error.find("no such folder"), std::string::npos) << error;

    // A folder in the way: the rename fails and the folder stays.
    fs::create_directories(m_dir / "taken.bmp" / "inside");
    error.clear();
    EXPECT_FALSE(document::SavePictureSafely(m_picture, (m_dir / "taken.bmp").string(), error));
    EXPECT_TRUE(fs::is_directory(m_dir / "taken.bmp" / "inside"));
    EXPECT_EQ(FilesInFolder(), 2u);
}

// A full disk: the message names the system's reason, and the old file stays whole. Needs a small
// file system of its own, which only root can mount.
TEST_F(SafeSaveTest, AFullDiskIsReportedWithItsReasonAndTheOldFileStays) {
    if (::geteuid() != 0) GTEST_SKIP() << "mounting a small tmpfs needs root; full-disk case skipped";
    const fs::path mountPoint = m_dir / "full";
    fs::create_directories(mountPoint);
    const std::string mount = "mount -t tmpfs -o size=64k tmpfs '" + mountPoint.string() + "'";
    if (std::system(mount.c_str()) != 0) GTEST_SKIP() << "tmpfs cannot be mounted here; full-disk case skipped";
    struct Unmount {
        std::string point;
        ~Unmount() { std::system(("umount '" + point + "'").c_str()); }
    } unmount{mountPoint.string()};

    const fs::path target = mountPoint / "cat.bmp";
    std::ofstream(target) << "old content";
    {
        std::ofstream filler(mountPoint / "filler", std::ios::binary);
        const std::string block(4096, 'f');
        for (int i = 0; i < 64 && filler; ++i) filler.write(block.data(), block.size());
    }
    std::string error;
    EXPECT_FALSE(document::SavePictureSafely(m_picture, target.string(), error));
    EXPECT_EQ(error, std::strerror(ENOSPC));
    EXPECT_EQ(Read(target), "old content");
    EXPECT_EQ(static_cast<size_t>(std::distance(fs::directory_iterator(mountPoint), {})), 2u) << "no temporary file stays";
}

// A save killed outright, wherever it was (the picture is large, so mostly while writing), leaves
// no file but the target behind: the new content has no name until it is complete.
TEST_F(SafeSaveTest, AKilledSaveLeavesNoTemporaryFile) {
    if (!UnnamedFilesWork()) GTEST_SKIP() << "this file system has no unnamed files; the next save's cleaning is tested";
    ASSERT_TRUE(Stretch(m_picture, 2000, 2000));
    const fs::path target = m_dir / "large.bmp";
    for (int round = 0; round < 3; ++round) {
        int saved[2];
        ASSERT_EQ(::pipe(saved), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(saved[0]);
            for (;;) {
                std::string error;
                if (!document::SavePictureSafely(m_picture, target.string(), error)) _exit(1);
                (void)!::write(saved[1], "s", 1);
            }
        }
        ::close(saved[1]);
        char byte;
        ASSERT_EQ(::read(saved[0], &byte, 1), 1) << "the first save failed";
        // Into the next save, at a different point each round.
        std::this_thread::sleep_for(std::chrono::milliseconds(3 + 7 * round));
        ::kill(child, SIGKILL);
        ::waitpid(child, nullptr, 0);
        ::close(saved[0]);
        EXPECT_EQ(NamesInFolder(), std::set<std::string>{"large.bmp"}) << "round " << round;
    }
    PicHandle back = InitImageObject(target.c_str(), nullptr, -1, -1);
    EXPECT_EQ(GetWidth(back), 2000) << "the file is always a whole picture";
    DeleteImageObject(back);
}

// A save under a new name gives no other name in the folder at any moment.
TEST_F(SafeSaveTest, ANewFileHasNoOtherNameOnTheWay) {
    if (!UnnamedFilesWork()) GTEST_SKIP() << "this file system has no unnamed files; the next save's cleaning is tested";
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    ASSERT_GE(::inotify_add_watch(watch, m_dir.c_str(), IN_CREATE | IN_MOVED_TO), 0);
    std::string error;
    ASSERT_TRUE(document::SavePictureSafely(m_picture, (m_dir / "new.tga").string(), error)) << error;
    std::set<std::string> appeared;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* p = buffer; p < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(p);
            if (event->len > 0) appeared.insert(event->name);
            p += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    EXPECT_EQ(appeared, std::set<std::string>{"new.tga"});
}

// What a killed save left where unnamed files cannot be made (or a save of an earlier version
// left anywhere) goes at the next save into that folder: exactly our temporaries, nothing else.
TEST_F(SafeSaveTest, TheNextSaveRemovesStaleTemporariesOfOursOnly) {
    struct Case {
        const char* name;
        bool old;
        bool removed;
    };
    const Case cases[] = {
        {".cat.saving-Ab12Cd.jpg", true, true},
        {".my cat.saving-000000.TIFF", true, true},
        {".cat.saving-Ab12Cd.jpg.kept", true, false},  // not our name
        {".cat.saving-Ab12Cd.txt", true, false},
        {".cat.saving-Ab12.jpg", true, false},
        {".cat.saving-Ab12C!.jpg", true, false},
        {"cat.saving-Ab12Cd.jpg", true, false},  // not hidden
        {".cat.saving-Zz99Yy.bmp", false, false},  // a save that may still run
    };
    const auto longAgo = fs::file_time_type::clock::now() - std::chrono::hours(2);
    for (const Case& c : cases) {
        std::ofstream(m_dir / c.name) << "partial";
        if (c.old) fs::last_write_time(m_dir / c.name, longAgo);
    }
    // Named as ours but not a file of ours alone: another link to it, a link, a folder.
    std::ofstream(m_dir / "linked.bmp") << "kept";
    fs::create_hard_link(m_dir / "linked.bmp", m_dir / ".linked.saving-aaaaaa.bmp");
    fs::last_write_time(m_dir / "linked.bmp", longAgo);
    fs::create_symlink(m_dir / "linked.bmp", m_dir / ".link.saving-bbbbbb.bmp");
    fs::create_directory(m_dir / ".folder.saving-cccccc.bmp");
    fs::last_write_time(m_dir / ".folder.saving-cccccc.bmp", longAgo);

    std::string error;
    ASSERT_TRUE(document::SavePictureSafely(m_picture, (m_dir / "cat.jpg").string(), error)) << error;
    for (const Case& c : cases) EXPECT_EQ(fs::exists(m_dir / c.name), !c.removed) << c.name;
    for (const char* kept : {".linked.saving-aaaaaa.bmp", ".link.saving-bbbbbb.bmp", ".folder.saving-cccccc.bmp"})
        EXPECT_TRUE(fs::exists(fs::symlink_status(m_dir / kept))) << kept;
    EXPECT_TRUE(fs::exists(m_dir / "cat.jpg"));
}

TEST_F(SafeSaveTest, AnotherUsersTemporaryIsLeftAlone) {
    if (::geteuid() != 0) GTEST_SKIP() << "giving a file to another user needs root; that case is skipped";
    const fs::path theirs = m_dir / ".cat.saving-Ab12Cd.jpg";
    std::ofstream(theirs) << "partial";
    ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
    fs::last_write_time(theirs, fs::file_time_type::clock::now() - std::chrono::hours(2));
    std::string error;
    ASSERT_TRUE(document::SavePictureSafely(m_picture, (m_dir / "cat.jpg").string(), error)) << error;
    EXPECT_TRUE(fs::exists(theirs));
}

}  // namespace
