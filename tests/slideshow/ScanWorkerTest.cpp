// The scan's worker thread: paced by the advance event, stopped promptly by its own stop (also
// when no advance will come), and never stopped by another scan's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "platform/AutoResetEvent.h"
#include "slideshow/ScanTree.h"
#include "slideshow/ScanWorker.h"

namespace {

using namespace std::chrono_literals;
using Log = std::vector<std::string>;

class ScanWorkerTest : public testing::Test {
protected:
    void SetUp() override {
        for (const char* file : {"a.bmp", "b.bmp", "c.bmp"}) m_tree.File(file);
    }

    // hold, when given, is how a hand-off waits for the viewer to take the file.
    std::unique_ptr<slideshow::ScanWorker> Start(Recorder& recorder,
                                                 std::function<void(const std::function<bool()>&)> hold = {}) {
        slideshow::ScanWorker::Callbacks callbacks;
        callbacks.status = [&recorder](const std::string& text) { recorder.Status(text); };
        callbacks.handOff = [&recorder, hold](const std::string& path, const std::string& folder,
                                              const std::function<bool()>& stopped) {
            recorder.HandOff(path, folder);
            if (hold) hold(stopped);
        };
        callbacks.finished = [this] { ++m_finished; };
        return std::make_unique<slideshow::ScanWorker>(m_tree.path(), m_advance, std::move(callbacks));
    }

    // Lets the worker run on for a moment, to show it does not go further.
    static void Linger() { std::this_thread::sleep_for(100ms); }
    // A worker that never ends would hang the test in Join; this gives up after two seconds.
    static bool EndsSoon(const slideshow::ScanWorker& worker) {
        for (int i = 0; i < 200 && !worker.Ended(); ++i) std::this_thread::sleep_for(10ms);
        return worker.Ended();
    }

    ScanTree m_tree;
    platform::AutoResetEvent m_advance;
    std::atomic<int> m_finished{0};
};

TEST_F(ScanWorkerTest, EachAdvanceLetsTheNextImageGoAndTheWalkEndsFinished) {
    Recorder recorder(m_tree.path());
    auto worker = Start(recorder);
    ASSERT_TRUE(recorder.WaitForHandOffs(1));
    Linger();
    EXPECT_EQ(recorder.HandOffs().size(), 1u) << "waits for the advance";
    m_advance.Set();
    ASSERT_TRUE(recorder.WaitForHandOffs(2));
    m_advance.Set();
    ASSERT_TRUE(recorder.WaitForHandOffs(3));
    Linger();
    EXPECT_FALSE(worker->Ended()) << "c.bmp, the last entry, stays for its interval too";
    EXPECT_EQ(m_finished, 0);
    m_advance.Set();
    ASSERT_TRUE(EndsSoon(*worker));
    worker->Join();
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(recorder.HandOffs(), (Log{"hand:a.bmp in .", "hand:b.bmp in .", "hand:c.bmp in ."}));
    EXPECT_NE(recorder.Log().back(), "status:Scan has finished") << "the window thread reports the end";
}

// The walk goes on only once a hand-off is done (the started program has ended), so files reach
// the viewer in order; an advance given meanwhile waits for it. A stop ends a hand-off that hangs.
TEST_F(ScanWorkerTest, AHandOffCompletesBeforeTheWalkGoesOn) {
    std::atomic<bool> release{false};
    Recorder recorder(m_tree.path());
    auto worker = Start(recorder, [&release](const std::function<bool()>& stopped) {
        while (!release && !stopped()) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(recorder.WaitForHandOffs(1));
    m_advance.Set();
    Linger();
    EXPECT_EQ(recorder.HandOffs().size(), 1u) << "the first hand-off has not ended";
    release = true;
    ASSERT_TRUE(recorder.WaitForHandOffs(2)) << "the advance given meanwhile lets the next go";
    worker.reset();

    Recorder hanging(m_tree.path());
    auto stuck = Start(hanging, [](const std::function<bool()>& stopped) {
        while (!stopped()) std::this_thread::sleep_for(1ms);
    });
    ASSERT_TRUE(hanging.WaitForHandOffs(1));
    stuck->Stop();
    ASSERT_TRUE(EndsSoon(*stuck)) << "the hanging hand-off gave up";
    stuck->Join();
    EXPECT_EQ(m_finished, 0);
}

// A paused show gives no advance; Stop alone ends the worker, with the status and no end notice.
TEST_F(ScanWorkerTest, StopEndsAWaitingWorkerAtOnce) {
    Recorder recorder(m_tree.path());
    auto worker = Start(recorder);
    ASSERT_TRUE(recorder.WaitForHandOffs(1));
    Linger();
    worker->Stop();
    ASSERT_TRUE(EndsSoon(*worker));
    worker->Join();
    EXPECT_EQ(recorder.HandOffs().size(), 1u);
    EXPECT_EQ(recorder.Log().back(), "status:Scan has finished");
    EXPECT_EQ(m_finished, 0);
}

// The worker takes whatever advance is pending when it starts; the show's start drops the one
// the idle timer leaves (RestartSlideInterval, before the worker starts).
TEST_F(ScanWorkerTest, ASignalPendingAtTheStartReleasesTheFirstWait) {
    m_advance.Set();
    Recorder recorder(m_tree.path());
    auto worker = Start(recorder);
    ASSERT_TRUE(recorder.WaitForHandOffs(2));
    Linger();
    EXPECT_EQ(recorder.HandOffs().size(), 2u) << "one pending signal, one extra image";
}

// Each scan has its own stop: stopping one leaves the other walking.
TEST_F(ScanWorkerTest, StoppingOneScanLeavesAnotherRunning) {
    Recorder older(m_tree.path());
    Recorder newer(m_tree.path());
    auto first = Start(older);
    ASSERT_TRUE(older.WaitForHandOffs(1));
    auto second = Start(newer);
    ASSERT_TRUE(newer.WaitForHandOffs(1));
    first->Stop();
    ASSERT_TRUE(EndsSoon(*first));
    first->Join();
    Linger();
    EXPECT_EQ(newer.HandOffs().size(), 1u) << "a stop is no advance for another scan";
    m_advance.Set();
    ASSERT_TRUE(newer.WaitForHandOffs(2));
    EXPECT_FALSE(second->Ended());
    EXPECT_EQ(older.HandOffs().size(), 1u);
    EXPECT_EQ(older.Log().back(), "status:Scan has finished");
}

// Going away (the program closing) stops the worker and waits for it.
TEST_F(ScanWorkerTest, DestroyingAWaitingWorkerEndsIt) {
    Recorder recorder(m_tree.path());
    auto worker = Start(recorder);
    ASSERT_TRUE(recorder.WaitForHandOffs(1));
    worker.reset();
    EXPECT_EQ(recorder.Log().back(), "status:Scan has finished");
}

}  // namespace
