#pragma once
// Reads the desktop's font configuration on a thread of its own while the toolkit starts: the
// first text the window measures then does not wait for it. Ends the thread when destroyed.
#include <thread>

namespace app {

class FontWarmUp {
public:
    FontWarmUp();
    ~FontWarmUp();
    FontWarmUp(const FontWarmUp&) = delete;
    FontWarmUp& operator=(const FontWarmUp&) = delete;

private:
    std::thread m_thread;
};

}  // namespace app
