// Both ends of the hand-off through the profile: what a later start leaves and sends, and when it
// finds nobody to hand over to.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>
#include <algorithm>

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
    auto listener = app::PublishInstanceChannel(m_profile);
    ASSERT_TRUE(listener);
    EXPECT_EQ(m_profile.GetString("Frame", "ClassName"), listener->Name());

    // Starts made while the instance is still starting up are kept until it takes them.
    const std::vector<std::string> lines = {"/pics/with space.jpg", "\"/pics/quoted.bmp\"", ""};
    for (const std::string& line : lines) {
        EXPECT_TRUE(app::HandOffToRunningInstance(m_profile, line, "/started/here"));
        EXPECT_EQ(LoadingFile(), line);
    }
    app::DeliverHandOffs(*listener, [&](std::string line, std::string folder) {
        std::lock_guard lock(mutex);
        opened.push_back(line);
        folders.push_back(folder);
        arrived.notify_all();
    });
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
        auto listener = app::PublishInstanceChannel(m_profile);
        ASSERT_TRUE(listener);
    }
    EXPECT_FALSE(app::HandOffToRunningInstance(m_profile, "/a.jpg", "/")) << "the instance has ended";
    EXPECT_EQ(LoadingFile(), "<absent>");
}

// Starts at the same moment with no instance running: exactly one becomes the instance, every
// other one hands its file to it.
TEST_F(InstanceHandOffTest, SimultaneousStartsMakeOneInstance) {
    constexpr int kStarts = 8;
    std::vector<std::unique_ptr<platform::InstanceListener>> channels(kStarts);
    std::vector<int> handedOver(kStarts, -1);
    std::vector<std::thread> starts;
    for (int i = 0; i < kStarts; ++i)
        starts.emplace_back([&, i] {
            // Each start has a profile object of its own, as separate processes have.
            platform::ProfileStore profile(m_dir / "Kalidrome.ini");
            handedOver[i] = app::HandOffOrPublish(profile, "kalidrome", "/pics/" + std::to_string(i) + ".jpg", "/",
                                                  channels[i]);
        });
    for (std::thread& t : starts) t.join();

    int instance = -1;
    for (int i = 0; i < kStarts; ++i) {
        if (handedOver[i]) {
            EXPECT_FALSE(channels[i]) << "start " << i << " handed over and keeps no channel";
            continue;
        }
        EXPECT_EQ(instance, -1) << "a second instance: start " << i;
        instance = i;
    }
    ASSERT_NE(instance, -1);
    ASSERT_TRUE(channels[instance]);
    EXPECT_EQ(m_profile.GetString("Frame", "ClassName"), channels[instance]->Name());

    std::mutex mutex;
    std::condition_variable arrived;
    std::vector<std::string> opened;
    app::DeliverHandOffs(*channels[instance], [&](std::string line, std::string) {
        std::lock_guard lock(mutex);
        opened.push_back(line);
        arrived.notify_all();
    });
    std::unique_lock lock(mutex);
    arrived.wait_for(lock, std::chrono::seconds(5), [&] { return opened.size() == kStarts - 1; });
    std::sort(opened.begin(), opened.end());
    std::vector<std::string> expected;
    for (int i = 0; i < kStarts; ++i)
        if (i != instance) expected.push_back("/pics/" + std::to_string(i) + ".jpg");
    EXPECT_EQ(opened, expected);
}

}  // namespace
