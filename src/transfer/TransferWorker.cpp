#include "transfer/TransferWorker.h"

#include <algorithm>
#include <utility>

namespace transfer {

TransferWorker::~TransferWorker() {
    Cancel();
    Join();
}

void TransferWorker::Start(TransferPlan plan) {
    if (m_thread.joinable()) return;
    m_thread = std::thread([this, plan = std::move(plan)] { Run(plan); });
}

TransferWorker::Progress TransferWorker::Snapshot() const {
    std::lock_guard lock(m_mutex);
    return m_progress;
}

TransferReport TransferWorker::Report() const {
    std::lock_guard lock(m_mutex);
    return m_report;
}

void TransferWorker::Join() {
    if (m_thread.joinable()) m_thread.join();
}

void TransferWorker::RefreshSpace(const std::string& target) {
    platform::DiskSpace space;
    std::string error;
    const bool known = platform::QueryDiskSpace(target, space, error);
    std::lock_guard lock(m_mutex);
    if (known) m_progress.space = space;
}

void TransferWorker::Run(const TransferPlan& plan) {
    const std::string& target = plan.Request().target;
    RefreshSpace(target);
    TransferHooks hooks;
    hooks.cancelled = [this] { return m_cancel.load(); };
    hooks.fileDone = [&](const TransferReport& soFar) {
        {
            std::lock_guard lock(m_mutex);
            m_progress.filesDone = soFar.filesDone;
            m_progress.bytesDone = soFar.bytesDone;
        }
        RefreshSpace(target);
    };
    hooks.bytesDone = [this](std::uint64_t bytesDone) {
        std::lock_guard lock(m_mutex);
        m_progress.bytesDone = bytesDone;
    };
    TransferReport report = TransferCollectionFiles(plan, hooks);
    RefreshSpace(target);
    std::lock_guard lock(m_mutex);
    m_progress.finished = true;
    m_report = std::move(report);
}

double DoneShare(const TransferWorker::Progress& progress, const CollectionTotals& totals) {
    const std::uint64_t whole = totals.bytes + totals.files;
    if (whole == 0) return 0;
    const std::uint64_t done = std::min(progress.bytesDone + progress.filesDone, whole);
    return static_cast<double>(done) / static_cast<double>(whole);
}

}  // namespace transfer
