#pragma once
// "Scan and play" on the window thread: the folder chooser, the scan-history shortcut, the scan's
// worker and the window's slide-show mode. The worker's news comes back to the window thread as
// copies; the worker never touches a window.
#include <wx/string.h>

#include <memory>
#include <string>

#include "document/ScanControl.h"

class CImageLoader;
class CSlideShowHost;
class wxFrame;
namespace slideshow {
class ScanWorker;
}

class CScanAndPlay : public CScanControl {
public:
    // frame is the window of the toolbar's scan button and the owner of the boxes; host is the
    // same window as the show sees it. Both outlive this object. Shortcuts to scanned folders go
    // into historyDir. The next picture of the walk is read ahead into loader, which outlives
    // this object too (none: no read-ahead).
    CScanAndPlay(wxFrame* frame, CSlideShowHost* host, std::string historyDir, CImageLoader* loader = nullptr);
    ~CScanAndPlay();
    CScanAndPlay(const CScanAndPlay&) = delete;
    CScanAndPlay& operator=(const CScanAndPlay&) = delete;

    // Asks for the folder to play; empty when the user cancels (the button is unchecked then).
    wxString ChooseFolder() override;
    // Checks the button, records folder in the scan history, shows Next, Pause and the slider
    // (the window's interval starts then, with no advance pending) and starts the worker (after
    // the previous one has ended: one worker walks at a time).
    void Start(const std::string& folder) override;
    // Stops the worker without waiting for it, unchecks the button, hides the show's controls.
    void Stop() override;
    // Stops the worker and waits for it: before the frame it reports to goes away.
    void End();

private:
    // The worker's walk went through: tell the user, then stop as the button does.
    void OnFinished(unsigned scan);

    void ShowScanButton(bool checked);

    wxFrame* m_frame;
    CSlideShowHost* m_host;
    std::string m_historyDir;
    CImageLoader* m_loader;
    std::unique_ptr<slideshow::ScanWorker> m_worker;
    unsigned m_scan = 0;    // numbers the scans, so news of an older one is known as such
    bool m_active = false;  // started and not stopped
};
