#include "slideshow/ScanWorker.h"

#include <pthread.h>

#include <exception>
#include <utility>

namespace slideshow {

ScanWorker::ScanWorker(std::string folder, platform::AutoResetEvent& advance, Callbacks callbacks)
    : m_advance(advance), m_callbacks(std::move(callbacks)) {
    m_thread = std::thread(&ScanWorker::ScanThreadProc, this, std::move(folder));
}

ScanWorker::~ScanWorker() {
    Stop();
    Join();
}

void ScanWorker::Stop() {
    m_stopped = true;
    m_advance.WakeAll();
}

void ScanWorker::Join() {
    if (m_thread.joinable()) m_thread.join();
}

// A failure inside the walk ends the scan silently, as a walk that cannot go on.
void ScanWorker::ScanThreadProc(std::string folder) {
    pthread_setname_np(pthread_self(), "kalidrome-scan");  // how tests and tools tell it apart
    try {
        const std::function<bool()> stopped = [this] { return m_stopped.load(); };
        ScanHooks hooks;
        hooks.status = m_callbacks.status;
        hooks.handOff = [this, &stopped](const std::string& path, const std::string& in) {
            m_callbacks.handOff(path, in, stopped);
        };
        hooks.readAhead = m_callbacks.readAhead;
        hooks.stopped = stopped;
        hooks.waitForAdvance = [this, &stopped] { return m_advance.WaitUnless(stopped); };
        if (ScanFolder(folder, 1, hooks) == WalkEnd::Stopped)
            m_callbacks.status(kScanFinishedStatus);
        else
            m_callbacks.finished();
    } catch (const std::exception&) {
    }
    m_ended = true;
}

}  // namespace slideshow
