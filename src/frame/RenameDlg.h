#pragma once
// The Rename dialog (F2): the file's name, the part before its extension selected so that typing
// replaces only that. OK is refused, with the reason, for a name that cannot be a file's or that
// another file of the folder has.
#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CRenameDlg : public wxDialog {
public:
    CRenameDlg(wxWindow* parent, const std::string& path);
    // The path chosen, in the file's own folder; the same path when the name was not changed.
    std::string NewPath() const;

private:
    std::string NewName() const;
    void OnOK(wxCommandEvent& event);

    std::string m_path;
    wxTextCtrl* m_name = nullptr;
};
