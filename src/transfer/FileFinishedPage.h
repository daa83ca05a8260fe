#pragma once
// Page 3 of the collection wizard: the end, with how many files were transferred and how many
// failed, and the first failures.
#include <wx/wizard.h>

#include "transfer/TransferSheet.h"

class wxStaticText;

class CFileFinished : public wxWizardPageSimple {
public:
    CFileFinished(wxWizard* wizard, TransferSheet& sheet);

private:
    void OnPageShown(wxWizardEvent& event);

    TransferSheet& m_sheet;
    wxStaticText* m_transferred;
    wxStaticText* m_failed;
    wxStaticText* m_failures;

    wxDECLARE_EVENT_TABLE();
};
