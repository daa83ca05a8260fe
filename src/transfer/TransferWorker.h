#pragma once
// One transfer on a thread of its own, watched from another: what it has done so far, the free
// space of the target, and a way to stop it that leaves every file whole in one place.
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/FileOperations.h"
#include "transfer/TransferEngine.h"

namespace transfer {

class TransferWorker {
public:
    struct Progress {
        std::uint64_t filesDone = 0;
        std::uint64_t bytesDone = 0;  // followed within a long copy too
        std::optional<platform::DiskSpace> space;  // of the target; refreshed after each file
        bool finished = false;
    };

    TransferWorker() = default;
    // Stops the transfer and waits for its thread.
    ~TransferWorker();
    TransferWorker(const TransferWorker&) = delete;
    TransferWorker& operator=(const TransferWorker&) = delete;

    // Starts the transfer of plan; a worker runs one transfer in its life, later calls do nothing.
    void Start(TransferPlan plan);
    bool Started() const { return m_thread.joinable(); }

    Progress Snapshot() const;
    // The whole report, once Snapshot().finished.
    TransferReport Report() const;

    // Stops after the file being transferred, or within its copy; returns at once.
    void Cancel() { m_cancel = true; }
    // Waits for the thread to end.
    void Join();

private:
    void Run(const TransferPlan& plan);
    void RefreshSpace(const std::string& target);

    mutable std::mutex m_mutex;
    Progress m_progress;
    TransferReport m_report;
    std::atomic<bool> m_cancel{false};
    std::thread m_thread;
};

// How much of totals progress has done, from 0 to 1: by the bytes, so that one large file moves
// it, and by the files, so that empty ones do.
double DoneShare(const TransferWorker::Progress& progress, const CollectionTotals& totals);

}  // namespace transfer
