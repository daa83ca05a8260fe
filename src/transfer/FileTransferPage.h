#pragma once
// Page 1 of the collection wizard: the collection, include subfolders, copy or move, the target.
#include <wx/wizard.h>

#include <string>

#include "transfer/TransferSheet.h"

class wxCheckBox;
class wxRadioButton;
class wxStaticText;
class wxTextCtrl;

class CFileTransfer : public wxWizardPageSimple {
public:
    CFileTransfer(wxWizard* wizard, TransferSheet& sheet);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    std::string m_strCollectionPath;
    int m_nMode = 0;
    std::string m_strTargetFolder;
    std::string m_strCollectionText;  // shown in box 1011
    int m_nIncludeSubfolders = 0;

private:
    // A folder from the folder browser, or nothing when it was cancelled.
    bool BrowseFolder(const char* title, const std::string& start, std::string& chosen);
    void OnBrowseCollection(wxCommandEvent& event);
    void OnBrowseTarget(wxCommandEvent& event);
    void OnTargetText(wxCommandEvent& event);
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    bool Complete() const;
    void UpdateNext();
    // Says why Next was refused; an empty text says nothing.
    void ShowProblem(const std::string& problem);

    TransferSheet& m_sheet;
    wxTextCtrl* m_collection;
    wxCheckBox* m_includeSubfolders;
    wxRadioButton* m_copy;
    wxRadioButton* m_move;
    wxTextCtrl* m_target;
    wxStaticText* m_problem;

    wxDECLARE_EVENT_TABLE();
};
