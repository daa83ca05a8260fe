#pragma once
// Thumbnails made in the background, on every core: the files asked for are taken in the order
// given (the cells on screen first), and a new order drops what is no longer asked for.
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "thumbnails/ThumbnailCache.h"

namespace thumbnails {

class ThumbnailWorkers {
public:
    // Called on a worker thread, once per file taken, with the file's path; never once the
    // workers are destroyed.
    using Done = std::function<void(const std::string& path, Thumbnail thumbnail)>;
    // Makes one file's thumbnail; called on a worker thread.
    using Make = std::function<Thumbnail(const std::string& path)>;

    // threads 0: one per hardware core. The workers keep a copy of the cache.
    ThumbnailWorkers(const ThumbnailCache& cache, Done done, unsigned threads = 0);
    ThumbnailWorkers(Make make, Done done, unsigned threads = 0);
    // Drops what is still wanted and returns at once: a file being made is finished by its
    // thread, whose answer goes nowhere; the threads are joined later, off the caller's thread
    // (when later workers start, and at the program's end).
    ~ThumbnailWorkers();
    ThumbnailWorkers(const ThumbnailWorkers&) = delete;
    ThumbnailWorkers& operator=(const ThumbnailWorkers&) = delete;

    // The files wanted now, most wanted first; replaces what was asked before.
    void Want(std::vector<std::string> paths);

    struct Shared;  // what the threads share with their owner; in the .cpp

private:
    std::shared_ptr<Shared> m_shared;
    std::vector<std::thread> m_threads;
};

}  // namespace thumbnails
