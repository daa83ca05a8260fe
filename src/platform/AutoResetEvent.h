#pragma once
// An event that wakes one waiter and clears itself: at most one signal is ever pending.
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>

namespace platform {

class AutoResetEvent {
public:
    void Set() {
        {
            std::lock_guard lock(m_mutex);
            m_signalled = true;
        }
        m_cv.notify_one();
    }

    // Drops a pending signal, if any.
    void Reset() {
        std::lock_guard lock(m_mutex);
        m_signalled = false;
    }

    void Wait() {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [this] { return m_signalled; });
        m_signalled = false;
    }

    // True when the event was set within the time (and is now clear again); a zero time tests it.
    bool WaitFor(std::chrono::milliseconds timeout) {
        std::unique_lock lock(m_mutex);
        if (!m_cv.wait_for(lock, timeout, [this] { return m_signalled; })) return false;
        m_signalled = false;
        return true;
    }

    // Waits until the event is set (and takes the signal, true) or until cancelled() is true
    // (false; a pending signal is left for others). cancelled is checked at the start and after
    // every WakeAll.
    bool WaitUnless(const std::function<bool()>& cancelled) {
        std::unique_lock lock(m_mutex);
        m_cv.wait(lock, [&] { return m_signalled || cancelled(); });
        if (cancelled()) return false;
        m_signalled = false;
        return true;
    }

    // Makes every waiter of WaitUnless check its condition again; sets nothing. Change what the
    // condition reads before calling it.
    void WakeAll() {
        { std::lock_guard lock(m_mutex); }
        m_cv.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_signalled = false;
};

}  // namespace platform
