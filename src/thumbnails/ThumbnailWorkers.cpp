#include "thumbnails/ThumbnailWorkers.h"

namespace thumbnails {

ThumbnailWorkers::ThumbnailWorkers(const ThumbnailCache& cache, Done done, unsigned threads)
    : m_cache(cache), m_done(std::move(done)) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([this] { Work(); });
}

ThumbnailWorkers::~ThumbnailWorkers() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_wanted.clear();
    }
    m_wake.notify_all();
    for (auto& thread : m_threads) thread.join();
}

void ThumbnailWorkers::Want(std::vector<std::string> paths) {
    {
        std::lock_guard lock(m_mutex);
        m_wanted.assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    }
    m_wake.notify_all();
}

void ThumbnailWorkers::Work() {
    for (;;) {
        std::string path;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_wanted.empty(); });
            if (m_stopping) return;
            path = std::move(m_wanted.front());
            m_wanted.pop_front();
        }
        m_done(path, m_cache.Get(path));
    }
}

}  // namespace thumbnails
