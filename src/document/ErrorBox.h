#pragma once
// The program's error messages: at most one box is open at a time. What goes wrong while it is
// open (a hundred hand-offs of missing files) is added to that box instead of stacking more.
#include <wx/dialog.h>

class wxStaticText;
class wxTextCtrl;

class CErrorBox : public wxDialog {
public:
    // Shows text in the open box; with none open, opens one over owner and returns when the user
    // has confirmed it (or the owner went away).
    static void Report(wxWindow* owner, const wxString& text);

private:
    explicit CErrorBox(const wxString& text);
    void Add(const wxString& text);
    void OnOwnerDestroyed(wxWindowDestroyEvent& event);

    wxWindow* m_owner = nullptr;  // the main window, while it lives

    wxStaticText* m_moreLabel = nullptr;
    wxTextCtrl* m_more = nullptr;
    int m_moreCount = 0;
};
