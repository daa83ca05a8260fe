#pragma once
// SIGTERM and SIGINT end the running instance as closing its window does: every dialog open at
// the time is cancelled, then, once their loops have ended, the window closes (the instance channel goes with it, the settings
// are already on disk).
#include <functional>
#include <memory>

namespace app {

class EndSignals {
public:
    // From now on either signal cancels the open dialogs and then calls closeWindow, on the
    // window thread. The toolkit's main loop watches the signals, so they are taken while a
    // native message box or file chooser runs its own loop too.
    explicit EndSignals(std::function<void()> closeWindow);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether either signal came: what a dialog it cancelled ends with is no answer of the user's.
    bool Received() const { return m_received; }

private:
    class OpenDialogs;
    static constexpr unsigned kRetryMs = 50;
    static int OnSignal(void* self);
    static int OnRetry(void* self);
    void EndOnceTheDialogsAreGone();

    std::function<void()> m_closeWindow;
    std::unique_ptr<OpenDialogs> m_dialogs;
    unsigned m_sources[2] = {0, 0};
    unsigned m_retry = 0;  // the next look at the dialogs, while some are still open
    bool m_received = false;
};

}  // namespace app
