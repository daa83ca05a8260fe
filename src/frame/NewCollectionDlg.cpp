#include "frame/NewCollectionDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/generic/msgdlgg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "collections/NewCollection.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"

wxBEGIN_EVENT_TABLE(CNewCollectionDlg, wxDialog)
    EVT_BUTTON(wxID_OK, CNewCollectionDlg::OnOK)
wxEND_EVENT_TABLE()

CNewCollectionDlg::CNewCollectionDlg(wxWindow* parent, std::string collectionDir)
    : wxDialog(parent, res::IDD_NEW_COLLECTION, res::kNewCollectionTitle), m_strCollectionDir(std::move(collectionDir)) {
    auto* column = new wxBoxSizer(wxVERTICAL);
    column->Add(new wxStaticText(this, wxID_STATIC, res::kNewCollectionLabel), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    m_editName = new wxTextCtrl(this, res::IDC_COLLECTION_NAME, wxString(), wxDefaultPosition, wxSize(260, -1));
    m_editName->SetMaxLength(collections::kMaxCollectionNameChars);
    column->Add(m_editName, 0, wxEXPAND | wxALL, 10);
    column->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(column);
    m_editName->SetFocus();
}

void CNewCollectionDlg::OnOK(wxCommandEvent&) {
    m_strName = m_editName->GetValue();
    if (collections::CreateCollection(m_strCollectionDir, m_strName.utf8_string()) ==
        collections::NewCollectionResult::Refused) {
        // GTK's own message box shows no icon; the generic one draws the warning sign.
        wxGenericMessageDialog warning(this, res::kNewCollectionRefused, res::kWarningCaption, wxOK | wxICON_WARNING);
        warning.ShowModal();
        return;
    }
    EndModal(wxID_OK);
}
