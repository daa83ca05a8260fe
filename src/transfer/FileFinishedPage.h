#pragma once
// Page 3 of the collection wizard: the end, with how many files were transferred and how many
// failed, and the first failures.
#include <wx/wizard.h>

class CFileWizard;
class wxStaticText;

class CFileFinished : public wxWizardPageSimple {
public:
    explicit CFileFinished(CFileWizard* sheet);

private:
    void OnPageShown(wxWizardEvent& event);

    CFileWizard* m_pSheet;
    wxStaticText* m_transferred;
    wxStaticText* m_failed;
    wxStaticText* m_failures;

    wxDECLARE_EVENT_TABLE();
};
