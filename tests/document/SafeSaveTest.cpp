#include "document/SafeSave.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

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

}  // namespace
