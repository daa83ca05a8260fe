#pragma once
// What the slide show asks of the main window it plays in; the window implements it.
class wxString;

class CSlideShowHost {
public:
    // On: Next, Pause and the interval slider appear and the interval starts from now, with no
    // advance pending; off: they go.
    virtual void SetSlideShowMode(bool on) = 0;
    // A scan's status text for the message pane.
    virtual void OnScanStatus(const wxString& text) = 0;

protected:
    ~CSlideShowHost() = default;
};
