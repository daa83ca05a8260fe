#pragma once
// "New collection": asks for a name and makes that collection in the collection folder.
#include <wx/dialog.h>

#include <string>

class wxTextCtrl;

class CNewCollectionDlg : public wxDialog {
public:
    CNewCollectionDlg(wxWindow* parent, std::string collectionDir);

    wxString m_strName;  // the name typed, read at OK

private:
    // A name that cannot be made is warned about, and the dialog stays open with it.
    void OnOK(wxCommandEvent& event);

    std::string m_strCollectionDir;
    wxTextCtrl* m_editName = nullptr;

    wxDECLARE_EVENT_TABLE();
};
