#pragma once
// Runs one picture operation at a time away from the window thread, on a copy of the picture, so
// the window keeps painting the picture it has and its timers keep their pace. The window thread
// takes the changed copy in (TakeResult) when told the run is done.
#include <atomic>
#include <functional>
#include <mutex>
#include <thread>

#include "picobject/PicObject.h"
#include "view/OperationRules.h"

namespace view {

class COperationWorker {
public:
    // Called on the worker thread when a run ends; hands the news to the window thread.
    using Done = std::function<void()>;
    // Changes the picture in place; false when it could not.
    using Operation = std::function<bool(PicHandle, const PictureOperation&)>;

    explicit COperationWorker(Operation apply = Apply) : m_apply(std::move(apply)) {}
    // Waits for a run under way; a result nobody took is freed.
    ~COperationWorker();
    COperationWorker(const COperationWorker&) = delete;
    COperationWorker& operator=(const COperationWorker&) = delete;

    // True from Start until the result is taken.
    bool Busy() const { return m_busy; }

    // Copies `picture` (on the calling thread: the copy is taken before the call returns) and
    // applies `op` to the copy on a worker thread. False, and nothing started, while busy.
    bool Start(PicHandle picture, const PictureOperation& op, Done done);

    // The changed copy, owned by the caller from now on; null while running, or when the library
    // refused the operation or ran out of memory. Ends the busy state once the run is over.
    PicHandle TakeResult();

private:
    Operation m_apply;
    std::atomic<bool> m_busy{false};
    std::atomic<bool> m_finished{false};
    std::mutex m_mutex;  // guards m_result
    PicHandle m_result = nullptr;
    std::thread m_thread;
};

}  // namespace view
