#include "transfer/FileWizard.h"

#include <wx/sizer.h>

#include <utility>

#include "resources/TransferWizard.h"
#include "transfer/FileFinishedPage.h"
#include "transfer/FileProgressPage.h"
#include "transfer/FileTransferPage.h"

wxBEGIN_EVENT_TABLE(CFileWizard, wxWizard)
    EVT_WIZARD_CANCEL(wxID_ANY, CFileWizard::OnCancel)
wxEND_EVENT_TABLE()

CFileWizard::CFileWizard(wxWindow* parent, std::string collectionDir, std::string favouritesDir)
    : wxWizard(parent, wxID_ANY, wxString::FromUTF8(res::kCollectionWizardCaption)),
      m_strCollectionDir(std::move(collectionDir)),
      m_strFavouritesDir(std::move(favouritesDir)) {
    m_pTransfer = new CFileTransfer(this, *this);
    m_pProgress = new CFileProgress(this, *this);
    m_pFinished = new CFileFinished(this, *this);
    wxWizardPageSimple::Chain(m_pTransfer, m_pProgress);
    wxWizardPageSimple::Chain(m_pProgress, m_pFinished);
    GetPageAreaSizer()->Add(m_pTransfer);
    GetPageAreaSizer()->Add(m_pProgress);
    GetPageAreaSizer()->Add(m_pFinished);
}

bool CFileWizard::Run() { return RunWizard(m_pTransfer); }

void CFileWizard::Choose(const Choice& choice) {
    m_nIncludeSubfolders = choice.includeSubfolders;
    m_strCollectionPath = choice.collectionPath;
    m_nMode = choice.mode;
    m_strTarget = choice.destination;
}

transfer::TransferRequest CFileWizard::Request() const {
    return {m_strCollectionPath, m_strTarget, m_nIncludeSubfolders,
            m_nMode == 1 ? transfer::TransferMode::Move : transfer::TransferMode::Copy, m_strFavouritesDir};
}

transfer::TransferReport CFileWizard::Report() const { return m_pProgress->Report(); }

bool CFileWizard::Showing(const wxWizardPage* page) const { return GetCurrentPage() == page; }

void CFileWizard::EnableNext(bool enable) {
    if (wxWindow* next = FindWindow(wxID_FORWARD)) next->Enable(enable);
}

// Cancel, or closing the window, during a transfer: it ends after the current file first.
void CFileWizard::OnCancel(wxWizardEvent& event) {
    m_pProgress->StopTransfer();
    event.Skip();
}
