#pragma once
// Thumbnails made in the background, on every core: the files asked for are taken in the order
// given (the cells on screen first), and a new order drops what is no longer asked for.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "thumbnails/ThumbnailCache.h"

namespace thumbnails {

class ThumbnailWorkers {
public:
    // Called on a worker thread, once per file taken, with the file's path.
    using Done = std::function<void(const std::string& path, Thumbnail thumbnail)>;

    // threads 0: one per hardware core. The cache outlives the workers.
    ThumbnailWorkers(const ThumbnailCache& cache, Done done, unsigned threads = 0);
    // Stops taking files, lets those being made finish and joins every thread.
    ~ThumbnailWorkers();
    ThumbnailWorkers(const ThumbnailWorkers&) = delete;
    ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

    // The files wanted now, most wanted first; replaces what was asked before.
    void Want(std::vector<std::string> paths);

private:
    void Work();

    const ThumbnailCache& m_cache;
    Done m_done;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::string> m_wanted;
    bool m_stopping = false;
    std::vector<std::thread> m_threads;
};

}  // namespace thumbnails
