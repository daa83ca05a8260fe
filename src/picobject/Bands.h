#pragma once
// Splitting the rows of a picture operation over threads (internal to the library).
#include <algorithm>
#include <thread>
#include <vector>

namespace picobject {

// Runs fn(begin, end) over [0, count) split into bands, one per thread; bands of fewer than
// minRows rows are not worth a thread. threads 0 takes one per hardware core.
template <class Fn>
void ForBands(int count, unsigned threads, Fn&& fn, int minRows = 64) {
    if (threads == 0) threads = std::max(1u, std::thread::hardware_concurrency());
    const int bands = static_cast<int>(
        std::clamp<unsigned>(threads, 1, static_cast<unsigned>(std::max(1, count / std::max(1, minRows)))));
    if (bands == 1) {
        fn(0, count);
        return;
    }
    std::vector<std::thread> workers;
    for (int b = 0; b < bands; ++b)
        workers.emplace_back([&, b] { fn(static_cast<int>(static_cast<long>(count) * b / bands),
                                          static_cast<int>(static_cast<long>(count) * (b + 1) / bands)); });
    for (std::thread& t : workers) t.join();
}

}  // namespace picobject
