#include "thumbnails/ThumbnailWorkers.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <utility>

namespace thumbnails {

// What the threads share with their owner, and keep after it went.
struct ThumbnailWorkers::Shared {
    Make make;
    Done done;
    std::mutex mutex;  // the wanted files and stopping
    std::condition_variable wake;
    std::deque<std::string> wanted;
    bool stopping = false;
    // Held while an answer is handed over: once the owner set `silent` under it, none is.
    std::mutex answering;
    bool silent = false;
    std::atomic<unsigned> running{0};
};

namespace {

void Work(ThumbnailWorkers::Shared& shared) {
    for (;;) {
        std::string path;
        {
            std::unique_lock lock(shared.mutex);
            shared.wake.wait(lock, [&] { return shared.stopping || !shared.wanted.empty(); });
            if (shared.stopping) break;
            path = std::move(shared.wanted.front());
            shared.wanted.pop_front();
        }
        Thumbnail thumbnail = shared.make(path);
        std::lock_guard lock(shared.answering);
        if (!shared.silent) shared.done(path, std::move(thumbnail));
    }
    --shared.running;
}

// The threads of workers already let go: each ends after the file it was making. Those ended
// are joined whenever others are let go; the rest at the program's end, before the statics the
// decoders use are gone.
class Leftovers {
public:
    void Add(std::shared_ptr<ThumbnailWorkers::Shared> shared, std::vector<std::thread> threads) {
        std::lock_guard lock(m_mutex);
        std::erase_if(m_sets, [](Set& set) {
            if (set.shared->running != 0) return false;
            for (std::thread& thread : set.threads) thread.join();
            return true;
        });
        m_sets.push_back({std::move(shared), std::move(threads)});
    }
    ~Leftovers() {
        for (Set& set : m_sets)
            for (std::thread& thread : set.threads) thread.join();
    }

private:
    struct Set {
        std::shared_ptr<ThumbnailWorkers::Shared> shared;
        std::vector<std::thread> threads;
    };
    std::mutex m_mutex;
    std::vector<Set> m_sets;
};

Leftovers& LeftoverThreads() {
    static Leftovers leftovers;
    return leftovers;
}

}  // namespace

ThumbnailWorkers::ThumbnailWorkers(const ThumbnailCache& cache, Done done, unsigned threads)
    : ThumbnailWorkers([cache](const std::string& path) { return cache.Get(path); }, std::move(done), threads) {}

ThumbnailWorkers::ThumbnailWorkers(Make make, Done done, unsigned threads) : m_shared(std::make_shared<Shared>()) {
    // Made before the first workers' threads start, so it outlives them all.
    LeftoverThreads();
    m_shared->make = std::move(make);
    m_shared->done = std::move(done);
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    m_shared->running = threads;
    for (unsigned i = 0; i < threads; ++i) m_threads.emplace_back([shared = m_shared] { Work(*shared); });
}

ThumbnailWorkers::~ThumbnailWorkers() {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->stopping = true;
        m_shared->wanted.clear();
    }
    m_shared->wake.notify_all();
    {
        std::lock_guard lock(m_shared->answering);
        m_shared->silent = true;
    }
    LeftoverThreads().Add(m_shared, std::move(m_threads));
}

void ThumbnailWorkers::Want(std::vector<std::string> paths) {
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->wanted.assign(std::make_move_iterator(paths.begin()), std::make_move_iterator(paths.end()));
    }
    m_shared->wake.notify_all();
}

}  // namespace thumbnails
