#pragma once
// The worker thread of one scan: walks the folder, hands each image over, waits for the pace of
// the show, and ends when the walk is done or its scan is stopped. Each scan has a stop of its
// own, so a new scan never takes the stop meant for an older one.
#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "platform/AutoResetEvent.h"
#include "slideshow/ScanWalk.h"

namespace slideshow {

inline constexpr char kScanFinishedStatus[] = "Scan has finished";

class ScanWorker {
public:
    struct Callbacks {
        std::function<void(const std::string& text)> status;  // see ScanHooks
        // Has the viewer show path (see ScanHooks), giving up once stopped() is true.
        std::function<void(const std::string& path, const std::string& folder, const std::function<bool()>& stopped)>
            handOff;
        // See ScanHooks; optional.
        std::function<void(const std::string& next)> readAhead;
        // The walk went through to its end (not called after a stop or a failure).
        std::function<void()> finished;
    };

    // Starts the thread at once, walking folder and its subfolders, pacing on advance.
    ScanWorker(std::string folder, platform::AutoResetEvent& advance, Callbacks callbacks);
    // Stops the scan and waits for the thread.
    ~ScanWorker();
    ScanWorker(const ScanWorker&) = delete;
    ScanWorker& operator=(const ScanWorker&) = delete;

    // Ends the scan: the thread ends at once, also when it waits for an advance that a paused
    // show never gives or for a hand-off; an advance meant for another worker is left to it. The thread reports
    // kScanFinishedStatus. Never blocks.
    void Stop();
    // Waits for the thread. Prompt after Stop: the thread never waits for the caller.
    void Join();
    bool Ended() const { return m_ended; }

private:
    void ScanThreadProc(std::string folder);

    platform::AutoResetEvent& m_advance;
    Callbacks m_callbacks;
    std::atomic<bool> m_stopped{false};
    std::atomic<bool> m_ended{false};
    std::thread m_thread;
};

}  // namespace slideshow
