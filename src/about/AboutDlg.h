#pragma once
// The modal About box: the main icon, the version line, and the homepage, file server and mail
// address, each in a read-only box (selectable and copyable) with a button that opens it.
#include <wx/dialog.h>

#include "about/Links.h"

class CAboutDlg : public wxDialog {
public:
    CAboutDlg(wxWindow* parent, about::Links links);

private:
    void OnOpenHomepage(wxCommandEvent& event);
    void OnOpenFileServer(wxCommandEvent& event);
    void OnOpenMail(wxCommandEvent& event);

    about::Links m_links;

    wxDECLARE_EVENT_TABLE();
};
