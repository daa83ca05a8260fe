#include "desktop/FileTypesDlg.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/sizer.h>
#include <wx/statbox.h>
#include <wx/stattext.h>

#include "resources/FileTypesDialog.h"

namespace {

// The type a check box sets, as an index of FileTypeAssociations.
int TypeOfCheckBox(int id) {
    for (const res::FileTypeCheckBox& box : res::kFileTypeCheckBoxes)
        if (box.id == id) return desktop::FileTypeAssociations::IndexOf(box.typeName);
    return -1;
}

}  // namespace

wxBEGIN_EVENT_TABLE(CFileTypesDlg, wxDialog)
    EVT_INIT_DIALOG(CFileTypesDlg::OnInitDialog)
    EVT_CHECKBOX(wxID_ANY, CFileTypesDlg::OnTypeClicked)
    EVT_BUTTON(res::IDOK_FILE_TYPES, CFileTypesDlg::OnOK)
wxEND_EVENT_TABLE()

CFileTypesDlg::CFileTypesDlg(wxWindow* parent, platform::ProfileStore& profile)
    : wxDialog(parent, res::IDD_FILE_TYPES, wxString::FromUTF8(res::kFileTypesTitle)),
      m_store(desktop::DesktopPlaces::FromEnvironment()),
      m_types(profile, m_store) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(res::kFileTypesPrompt)), 0, wxALL, 10);

    auto* group = new wxStaticBoxSizer(wxVERTICAL, this, wxString());
    for (const res::FileTypeCheckBox& box : res::kFileTypeCheckBoxes) {
        auto* check = new wxCheckBox(group->GetStaticBox(), box.id, wxString::FromUTF8(box.text));
        m_checkBoxes[TypeOfCheckBox(box.id)] = check;
        group->Add(check, 0, wxALL, 4);
    }
    top->Add(group, 1, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    auto* ok = new wxButton(this, res::IDOK_FILE_TYPES, "OK");
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, res::IDCANCEL_FILE_TYPES, "Cancel"));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetAffirmativeId(res::IDOK_FILE_TYPES);
    SetEscapeId(res::IDCANCEL_FILE_TYPES);
    SetSizerAndFit(top);
    CentreOnParent();
}

// Every type leaves the opening with a profile value of 0 or 1 and a desktop link agreeing with it.
void CFileTypesDlg::OnInitDialog(wxInitDialogEvent&) {
    m_nChecked = m_types.Open();
    TransferDataToWindow();
    m_checkBoxes[TypeOfCheckBox(res::IDC_FILE_TYPE_FIRST)]->SetFocus();
}

bool CFileTypesDlg::TransferDataToWindow() {
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) m_checkBoxes[i]->SetValue(m_nChecked[i] != 0);
    return true;
}

bool CFileTypesDlg::TransferDataFromWindow() {
    for (std::size_t i = 0; i < m_checkBoxes.size(); ++i) m_nChecked[i] = m_checkBoxes[i]->GetValue() ? 1 : 0;
    return true;
}

void CFileTypesDlg::OnTypeClicked(wxCommandEvent& event) {
    const int type = TypeOfCheckBox(event.GetId());
    if (type < 0) return;
    TransferDataFromWindow();
    m_types.SetTypeAssociation(type, m_nChecked[type]);
    TransferDataToWindow();
}

// The profile, not the boxes, decides; after the clicks they agree.
void CFileTypesDlg::OnOK(wxCommandEvent&) {
    TransferDataFromWindow();
    m_types.ApplyAll();
    EndModal(res::IDOK_FILE_TYPES);
}
