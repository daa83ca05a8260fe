#pragma once
// An animation's frames for playback, decoded a few ahead on a worker thread (never all at
// once: the frames waiting stay within a memory budget, one at least), in order, through the
// file's loop count.
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "picobject/Animation.h"

namespace document {

// How long a frame shows: a delay of 0 to 10 ms counts as 100 ms, as browsers do.
int ShownDelay(int fileDelayMs);

class FramesAhead {
public:
    struct Frame {
        picobject::Image picture;
        int delayMs = 0;  // how long it shows (ShownDelay)
    };
    // Called on the worker thread when a frame is ready that TakeNext found missing, or when the
    // frames ended early (a broken frame); hands the news to the window thread.
    using Ready = std::function<void()>;

    static constexpr std::size_t kBudgetBytes = std::size_t{192} << 20;
    static constexpr std::size_t kMostAhead = 4;

    // Starts reading the file and decoding its frames at once, on the worker.
    FramesAhead(std::string path, Ready ready, std::size_t budgetBytes = kBudgetBytes);
    // Stops the worker and frees every frame.
    ~FramesAhead();
    FramesAhead(const FramesAhead&) = delete;
    FramesAhead& operator=(const FramesAhead&) = delete;

    // The next frame, when it is decoded: none while it is not yet (Ready follows), nor after the
    // last frame of the last play (Ended then).
    std::optional<Frame> TakeNext();
    bool Ended() const;
    // How many frames wait decoded (at most the budget's share, one at least).
    std::size_t Waiting() const;

private:
    void Work(const std::string& path);
    void Play(picobject::FrameReader& reader);
    // A frame for TakeNext, or (none) the end; Ready when TakeNext found none before.
    void Offer(std::optional<Frame> frame);

    Ready m_ready;
    std::size_t m_budget;
    mutable std::mutex m_mutex;
    std::condition_variable m_room;  // a frame was taken, or the end
    std::deque<Frame> m_waiting;
    std::size_t m_most = 1;  // frames that may wait
    bool m_quit = false;
    bool m_done = false;   // the worker decodes no more
    bool m_asked = false;  // TakeNext found none: Ready is owed
    std::thread m_worker;
};

}  // namespace document
