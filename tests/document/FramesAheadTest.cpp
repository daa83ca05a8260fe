// Playback's frames, decoded ahead on the worker from animations gifsicle makes as the test runs.
#include <gtest/gtest.h>

#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

#include "document/FramesAhead.h"

namespace document {
namespace {

std::filesystem::path Scratch() {
    const char* root = std::getenv("KALIDROME_TEST_SCRATCH");
    auto dir = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) / "frames-ahead";
    std::filesystem::create_directories(dir);
    return dir;
}

bool Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// Waits for frames as the window does: TakeNext, and when none is there, for Ready.
class Player {
public:
    explicit Player(const std::string& path)
        : m_frames(path, [this] {
              std::lock_guard lock(m_mutex);
              m_told = true;
              m_wake.notify_all();
          }) {}

    // The next frame; none once the animation ended.
    std::optional<FramesAhead::Frame> Next() {
        for (;;) {
            if (auto frame = m_frames.TakeNext()) return frame;
            if (m_frames.Ended()) return std::nullopt;
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_told; });
            m_told = false;
        }
    }
    FramesAhead& Frames() { return m_frames; }

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_told = false;
    FramesAhead m_frames;
};

TEST(FramesAhead, ShortDelaysCountAsBrowsersCountThem) {
    const std::pair<int, int> cases[] = {{0, 100}, {10, 100}, {11, 11}, {20, 20}, {70, 70}, {1500, 1500}};
    for (const auto& [file, shown] : cases) EXPECT_EQ(ShownDelay(file), shown) << file;
}

// Each frame with its delay, through the file's loop count, then the end.
TEST(FramesAhead, FramesComeInOrderThroughTheLoopCount) {
    const auto dir = Scratch();
    for (const char* colour : {"red", "blue", "lime"})
        ASSERT_TRUE(Shell("convert -size 3x2 xc:" + std::string(colour) + " " + (dir / colour).string() + ".gif"));
    const std::string gif = (dir / "three.gif").string();
    // A loop count of 1: shown twice through.
    ASSERT_TRUE(Shell("cd " + dir.string() + " && gifsicle --loopcount=1 -d 0 red.gif -d 20 blue.gif -d 50 lime.gif -o " + gif));
    Player player(gif);
    const int delays[] = {100, 200, 500};
    const std::uint8_t blues[] = {0, 255, 0};
    for (int i = 0; i < 6; ++i) {
        auto frame = player.Next();
        ASSERT_TRUE(frame) << i;
        EXPECT_EQ(frame->delayMs, delays[i % 3]) << i;
        ASSERT_EQ(frame->picture.width, 3);
        EXPECT_EQ(frame->picture.row(1)[0], blues[i % 3]) << i;
    }
    EXPECT_FALSE(player.Next());
    EXPECT_TRUE(player.Frames().Ended());
}

TEST(FramesAhead, AFileOfNoAnimationEnds) {
    const std::string path = (Scratch() / "not-a-picture.gif").string();
    ASSERT_TRUE(Shell("echo GIF89a-not > " + path));
    Player player(path);
    EXPECT_FALSE(player.Next());
}

// 30 frames of 4 MB would take 120 MB at once: no more than the budget's share waits.
TEST(FramesAhead, FewFramesWaitWithinTheBudget) {
    const auto dir = Scratch();
    ASSERT_TRUE(Shell("convert -size 1000x1000 xc:red " + (dir / "big-red.gif").string()));
    ASSERT_TRUE(Shell("convert -size 1000x1000 xc:blue " + (dir / "big-blue.gif").string()));
    std::string frames;
    for (int i = 0; i < 15; ++i) frames += " big-red.gif big-blue.gif";
    const std::string gif = (dir / "big.gif").string();
    ASSERT_TRUE(Shell("cd " + dir.string() + " && gifsicle --no-loopcount" + frames + " -o " + gif));
    // A 16 MiB budget holds four of these frames.
    FramesAhead ahead(gif, [] {}, std::size_t{16} << 20);
    while (ahead.Waiting() < 4) std::this_thread::yield();
    int taken = 0;
    while (!ahead.Ended()) {
        EXPECT_LE(ahead.Waiting(), 4u);
        if (ahead.TakeNext())
            ++taken;
        else
            std::this_thread::yield();
    }
    EXPECT_EQ(taken, 30);
}

}  // namespace
}  // namespace document
