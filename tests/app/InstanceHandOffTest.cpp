// Both ends of the hand-off through the profile: what a later start leaves and sends, and when it
// finds nobody to hand over to.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>

#include "app/InstanceHandOff.h"
#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace {

class InstanceHandOffTest : public ::testing::Test {
protected:
    TempFolder m_dir;
    platform::ProfileStore m_profile{m_dir / "Kalidrome.ini"};

    void SetUp() override {
        const std::string runtime = m_dir / "runtime";
        std::filesystem::create_directory(runtime);
        std::filesystem::permissions(runtime, std::filesystem::perms::owner_all);
        ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    }
    std::string LoadingFile() { return m_profile.GetString("Frame", "LoadingFile", "<absent>"); }
};

TEST_F(InstanceHandOffTest, RunningInstanceGetsEachCommandLineUnchanged) {
    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> opened, folders;
    auto listener = app::PublishInstanceChannel(m_profile, [&](std::string line, std::string folder) {
        std::lock_guard lock(mutex);
        opened.push_back(line);
        folders.push_back(folder);
        arrived.notify_all();
    });
    ASSERT_TRUE(listener);
    EXPECT_EQ(m_profile.GetString("Frame", "ClassName"), listener->Name());

    const std::vector<std::string> lines = {"/pics/with space.jpg", "\"/pics/quoted.bmp\"", ""};
    for (const std::string& line : lines) {
        EXPECT_TRUE(app::HandOffToRunningInstance(m_profile, line, "/started/here"));
        EXPECT_EQ(LoadingFile(), line);
    }
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(5), [&] { return opened.size() == lines.size(); });
    EXPECT_EQ(opened, lines);
    EXPECT_EQ(folders, std::vector<std::string>(lines.size(), "/started/here"));
}

TEST_F(InstanceHandOffTest, NobodyToHandOverToLeavesLoadingFileAlone) {
    EXPECT_FALSE(app::HandOffToRunningInstance(m_profile, "/a.jpg", "/")) << "no ClassName";
    m_profile.WriteString("Frame", "ClassName", "kalidrome-1-gone");
    EXPECT_FALSE(app::HandOffToRunningInstance(m_profile, "/a.jpg", "/")) << "stale ClassName";
    {
        auto listener = app::PublishInstanceChannel(m_profile, [](std::string, std::string) {});
        ASSERT_TRUE(listener);
    }
    EXPECT_FALSE(app::HandOffToRunningInstance(m_profile, "/a.jpg", "/")) << "the instance has ended";
    EXPECT_EQ(LoadingFile(), "<absent>");
}

}  // namespace
