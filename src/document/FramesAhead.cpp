#include "document/FramesAhead.h"

#include <algorithm>
#include <exception>
#include <utility>

namespace document {

int ShownDelay(int fileDelayMs) { return fileDelayMs <= 10 ? 100 : fileDelayMs; }

FramesAhead::FramesAhead(std::string path, Ready ready, std::size_t budgetBytes)
    : m_ready(std::move(ready)), m_budget(budgetBytes) {
    m_worker = std::thread(&FramesAhead::Work, this, std::move(path));
}

FramesAhead::~FramesAhead() {
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_room.notify_all();
    m_worker.join();
}

std::optional<FramesAhead::Frame> FramesAhead::TakeNext() {
    std::optional<Frame> frame;
    {
        std::lock_guard lock(m_mutex);
        if (m_waiting.empty()) {
            m_asked = !m_done;
            return std::nullopt;
        }
        frame = std::move(m_waiting.front());
        m_waiting.pop_front();
    }
    m_room.notify_all();
    return frame;
}

bool FramesAhead::Ended() const {
    std::lock_guard lock(m_mutex);
    return m_done && m_waiting.empty();
}

std::size_t FramesAhead::Waiting() const {
    std::lock_guard lock(m_mutex);
    return m_waiting.size();
}

// The file is read here too, so that the window thread never waits for it.
void FramesAhead::Work(const std::string& path) {
    try {
        auto reader = picobject::OpenAnimationFile(path);
        if (reader) Play(**reader);
    } catch (const std::exception&) {
        // Short of memory the animation stops at the frame shown.
    }
    Offer(std::nullopt);
}

void FramesAhead::Play(picobject::FrameReader& reader) {
    const picobject::AnimationFacts& facts = reader.Facts();
    const std::size_t frameBytes =
        std::max<std::size_t>(1, 4 * static_cast<std::size_t>(facts.width) * static_cast<std::size_t>(facts.height));
    {
        std::lock_guard lock(m_mutex);
        m_most = std::clamp<std::size_t>(m_budget / frameBytes, 1, kMostAhead);
    }
    const long long count = static_cast<long long>(facts.frames.size());
    const long long total = facts.plays == 0 ? -1 : count * facts.plays;
    for (long long made = 0; total < 0 || made < total; ++made) {
        {
            std::unique_lock lock(m_mutex);
            m_room.wait(lock, [this] { return m_quit || m_waiting.size() < m_most; });
            if (m_quit) return;
        }
        Frame frame;
        frame.delayMs = ShownDelay(facts.frames[static_cast<std::size_t>(made % count)].delayMs);
        if (!reader.Next(frame.picture).ok()) return;
        Offer(std::move(frame));
    }
}

void FramesAhead::Offer(std::optional<Frame> frame) {
    bool tell = false;
    {
        std::lock_guard lock(m_mutex);
        if (frame)
            m_waiting.push_back(std::move(*frame));
        else
            m_done = true;
        tell = std::exchange(m_asked, false);
    }
    if (tell && m_ready) m_ready();
}

}  // namespace document
