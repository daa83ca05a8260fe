#include "frame/RenameDlg.h"

#include <wx/msgdlg.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <filesystem>

#include "document/PathText.h"
#include "platform/RenameFile.h"
#include "resources/Strings.h"

namespace fs = std::filesystem;

CRenameDlg::CRenameDlg(wxWindow* parent, const std::string& path)
    : wxDialog(parent, wxID_ANY, res::kRenameTitle), m_path(path) {
    const wxString name = document::ShownText(fs::path(path).filename().string());
    m_name = new wxTextCtrl(this, wxID_ANY, name, wxDefaultPosition, wxSize(360, -1));
    auto* sizer = new wxBoxSizer(wxVERTICAL);
    sizer->Add(new wxStaticText(this, wxID_ANY, res::kRenameLabel), 0, wxLEFT | wxRIGHT | wxTOP, 10);
    sizer->Add(m_name, 0, wxEXPAND | wxALL, 10);
    sizer->Add(CreateStdDialogButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxLEFT | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(sizer);
    Bind(wxEVT_BUTTON, &CRenameDlg::OnOK, this, wxID_OK);
    // The entry selects all of itself when it takes the focus: the stem is chosen after that.
    const int dot = name.Find('.', true);
    const long stem = dot > 0 ? dot : static_cast<long>(name.length());
    m_name->SetFocus();
    Bind(wxEVT_INIT_DIALOG, [this, stem](wxInitDialogEvent& event) {
        event.Skip();
        CallAfter([this, stem] { m_name->SetSelection(0, stem); });
    });
}

// The name as typed; the old one, bytes that are not UTF-8 included, while it is unchanged.
std::string CRenameDlg::NewName() const {
    return document::PathInBox(m_name->GetValue(), fs::path(m_path).filename().string());
}

std::string CRenameDlg::NewPath() const {
    return (fs::path(m_path).parent_path() / NewName()).string();
}

void CRenameDlg::OnOK(wxCommandEvent&) {
    const std::string name = NewName();
    const std::string why = platform::RefusedRename(m_path, name);
    if (why.empty()) {
        EndModal(wxID_OK);
        return;
    }
    wxMessageBox(wxString::Format(res::kNotRenamed, wxString::FromUTF8(name), wxString::FromUTF8(why)),
                 res::IDS_APP_TITLE.text, wxOK | wxICON_EXCLAMATION, this);
    m_name->SetFocus();
}
