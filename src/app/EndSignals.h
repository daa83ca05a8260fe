#pragma once
// SIGTERM and SIGINT end the running instance as closing its window does: every dialog open at
// the time is cancelled, then, once their loops have ended, the window closes (the instance channel goes with it, the settings
// are already on disk).
#include <functional>

namespace app {

class ModalDialogs;

class EndSignals {
public:
    // From now on either signal cancels the open dialogs and then calls closeWindow, on the
    // window thread. The toolkit's main loop watches the signals, so they are taken while a
    // native message box or file chooser runs its own loop too.
    // The dialogs outlive this.
    EndSignals(ModalDialogs& dialogs, std::function<void()> closeWindow);
    ~EndSignals();
    EndSignals(const EndSignals&) = delete;
    EndSignals& operator=(const EndSignals&) = delete;

    // Whether either signal came: what a dialog it cancelled ends with is no answer of the user's.
    bool Received() const { return m_received; }

private:
    static constexpr unsigned kRetryMs = 50;
    static int OnSignal(void* self);
    static int OnRetry(void* self);
    void EndOnceTheDialogsAreGone();

    ModalDialogs& m_dialogs;
    std::function<void()> m_closeWindow;
    unsigned m_sources[2] = {0, 0};
    unsigned m_retry = 0;  // the next look at the dialogs, while some are still open
    bool m_received = false;
};

}  // namespace app
