#include "transfer/TransferWorker.h"

#include <utility>

namespace transfer {

TransferWorker::~TransferWorker() {
    Cancel();
    Join();
}

void TransferWorker::Start(TransferRequest request) {
    if (m_thread.joinable()) return;
    m_thread = std::thread([this, request = std::move(request)] { Run(request); });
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

void TransferWorker::Run(const TransferRequest& request) {
    RefreshSpace(request.target);
    TransferHooks hooks;
    hooks.cancelled = [this] { return m_cancel.load(); };
    hooks.fileDone = [&](const TransferReport& soFar) {
        {
            std::lock_guard lock(m_mutex);
            m_progress.filesDone = soFar.filesDone;
            m_progress.bytesDone = soFar.bytesDone;
        }
        RefreshSpace(request.target);
    };
    TransferReport report = TransferCollectionFiles(request, hooks);
    RefreshSpace(request.target);
    std::lock_guard lock(m_mutex);
    m_progress.finished = true;
    m_report = std::move(report);
}

}  // namespace transfer
