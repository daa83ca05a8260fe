#pragma once
// "Scan and play" on the window thread: the folder chooser, the scan-history shortcut, the scan's
// worker and the frame's slide-show mode. The worker's news comes back to the window thread as
// copies; the worker never touches a window.
#include <wx/string.h>

#include <memory>
#include <string>

class CMainFrame;
namespace slideshow {
class ScanWorker;
}

// The folder of the last start or stop (empty after a stop).
extern wxString g_scanFolder;

class CScanAndPlay {
public:
    explicit CScanAndPlay(CMainFrame* frame);
    ~CScanAndPlay();
    CScanAndPlay(const CScanAndPlay&) = delete;
    CScanAndPlay& operator=(const CScanAndPlay&) = delete;

    // Asks for the folder to play; empty when the user cancels.
    wxString ChooseFolder();
    // Checks the button, records folder in the scan history, starts the worker (after the
    // previous one has ended: one worker walks at a time) and shows Next, Pause and the slider.
    void Start(const std::string& folder);
    // Stops the worker without waiting for it, unchecks the button, hides the show's controls.
    void Stop();
    // Stops the worker and waits for it: before the frame it reports to goes away.
    void End();

private:
    // The worker's walk went through: tell the user, then stop as the button does.
    void OnFinished(unsigned scan);

    CMainFrame* m_frame;
    std::unique_ptr<slideshow::ScanWorker> m_worker;
    unsigned m_scan = 0;    // numbers the scans, so news of an older one is known as such
    bool m_active = false;  // started and not stopped
};
