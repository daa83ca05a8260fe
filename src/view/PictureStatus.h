#pragma once
// Who shows the view's picture information: the main window's status bar. The view calls it
// from its 500 ms timer.
#include <wx/string.h>

class CImageView;

class CPictureStatus {
public:
    // Repaints nothing when nothing changed.
    virtual void UpdateImageInfo(CImageView* view) = 0;
    // A message about the shown picture (a command on it failed, say) in the first pane, until
    // an empty text takes it back (the view's next request does).
    virtual void ShowPictureMessage(const wxString& text) = 0;

protected:
    ~CPictureStatus() = default;
};
