// The scan's worker thread: paced by the advance event, stopped promptly by its own stop (also
// when no advance will come), and never stopped by another scan's.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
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

    std::unique_ptr<slideshow::ScanWorker> Start(Recorder& recorder) {
        slideshow::ScanWorker::Callbacks callbacks;
        callbacks.status = [&recorder](const std::string& text) { recorder.Status(text); };
        callbacks.handOff = [&recorder](const std::string& path, const std::string& folder) {
            recorder.HandOff(path, folder);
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
    ASSERT_TRUE(EndsSoon(*worker)) << "c.bmp is the last entry: no wait after it";
    worker->Join();
    EXPECT_EQ(m_finished, 1);
    EXPECT_EQ(recorder.HandOffs(), (Log{"hand:a.bmp in .", "hand:b.bmp in .", "hand:c.bmp in ."}));
    EXPECT_NE(recorder.Log().back(), "status:Scan has finished") << "the window thread reports the end";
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

// The timer sets the event while no show runs: the first wait of a new show ends at once.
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
