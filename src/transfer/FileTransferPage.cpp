#include "transfer/FileTransferPage.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/dirdlg.h>
#include <wx/radiobut.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "document/ChosenPath.h"
#include "document/PathText.h"
#include "resources/TransferWizard.h"
#include "transfer/Destination.h"

namespace {

wxString Text(const char* text) { return wxString::FromUTF8(text); }

}  // namespace

wxBEGIN_EVENT_TABLE(CFileTransfer, wxWizardPageSimple)
    EVT_BUTTON(res::IDC_BROWSE_COLLECTION, CFileTransfer::OnBrowseCollection)
    EVT_BUTTON(res::IDC_BROWSE_TARGET, CFileTransfer::OnBrowseTarget)
    EVT_TEXT(res::IDC_TARGET_FOLDER, CFileTransfer::OnTargetText)
    EVT_WIZARD_PAGE_SHOWN(wxID_ANY, CFileTransfer::OnPageShown)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, CFileTransfer::OnPageChanging)
wxEND_EVENT_TABLE()

CFileTransfer::CFileTransfer(wxWizard* wizard, TransferSheet& sheet)
    : wxWizardPageSimple(wizard), m_sheet(sheet) {
    SetId(res::IDD_FILE_TRANSFER);
    SetLabel(Text(res::kFileWizardTitle));
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, Text(res::kChooseCollectionPrompt)), 0, wxBOTTOM, 6);

    auto* collectionRow = new wxBoxSizer(wxHORIZONTAL);
    collectionRow->Add(new wxButton(this, res::IDC_BROWSE_COLLECTION, Text(res::kBrowseCollectionText)), 0,
                       wxRIGHT, 6);
    m_collection = new wxTextCtrl(this, res::IDC_COLLECTION, wxString(), wxDefaultPosition, wxSize(320, -1),
                                  wxTE_READONLY);
    collectionRow->Add(m_collection, 1, wxALIGN_CENTER_VERTICAL);
    top->Add(collectionRow, 0, wxEXPAND | wxBOTTOM, 6);

    m_includeSubfolders = new wxCheckBox(this, res::IDC_INCLUDE_SUBFOLDERS, Text(res::kIncludeSubfoldersText));
    top->Add(m_includeSubfolders, 0, wxBOTTOM, 6);
    m_copy = new wxRadioButton(this, res::IDC_COPY_FILES, Text(res::kCopyFilesText), wxDefaultPosition,
                               wxDefaultSize, wxRB_GROUP);
    m_move = new wxRadioButton(this, res::IDC_MOVE_FILES, Text(res::kMoveFilesText));
    top->Add(m_copy, 0, wxBOTTOM, 4);
    top->Add(m_move, 0, wxBOTTOM, 10);

    top->Add(new wxStaticText(this, wxID_ANY, Text(res::kChooseTargetPrompt)), 0, wxBOTTOM, 6);
    auto* targetRow = new wxBoxSizer(wxHORIZONTAL);
    m_target = new wxTextCtrl(this, res::IDC_TARGET_FOLDER);
    targetRow->Add(m_target, 1, wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
    targetRow->Add(new wxButton(this, res::IDC_BROWSE_TARGET, Text(res::kBrowseButtonText)));
    top->Add(targetRow, 0, wxEXPAND | wxBOTTOM, 8);
    m_problem = new wxStaticText(this, wxID_ANY, wxString());
    // Room for two lines, so that a reason fits without the wizard growing.
    m_problem->SetMinSize(wxSize(-1, 2 * GetCharHeight()));
    top->Add(m_problem, 0, wxEXPAND);
    SetSizerAndFit(top);
}

bool CFileTransfer::TransferDataToWindow() {
    m_collection->ChangeValue(document::ShownText(m_strCollectionText));
    m_includeSubfolders->SetValue(m_nIncludeSubfolders != 0);
    (m_nMode == 1 ? m_move : m_copy)->SetValue(true);
    m_target->ChangeValue(document::ShownText(m_strTargetFolder));
    ShowProblem({});
    UpdateNext();
    return true;
}

bool CFileTransfer::TransferDataFromWindow() {
    m_strCollectionText = document::PathInBox(m_collection->GetValue(), m_strCollectionText);
    m_nIncludeSubfolders = m_includeSubfolders->GetValue() ? 1 : 0;
    m_nMode = m_move->GetValue() ? 1 : 0;
    m_strTargetFolder = document::PathInBox(m_target->GetValue(), m_strTargetFolder);
    return true;
}

bool CFileTransfer::BrowseFolder(const char* title, const std::string& start, std::string& chosen) {
    wxDirDialog dialog(this, Text(title), document::PathToWx(start), wxDD_DEFAULT_STYLE | wxDD_DIR_MUST_EXIST);
    if (dialog.ShowModal() != wxID_OK) return false;
    chosen = document::ChosenPath(dialog);
    return !chosen.empty();
}

void CFileTransfer::OnBrowseCollection(wxCommandEvent&) {
    std::string chosen;
    const std::string start = m_strCollectionPath.empty() ? m_sheet.CollectionDir() : m_strCollectionPath;
    if (!BrowseFolder(res::kChooseCollectionTitle, start, chosen)) return;
    TransferDataFromWindow();
    m_strCollectionPath = chosen;
    m_strCollectionText = chosen;
    TransferDataToWindow();
}

void CFileTransfer::OnBrowseTarget(wxCommandEvent&) {
    std::string chosen;
    if (!BrowseFolder(res::kChooseTargetTitle, document::PathInBox(m_target->GetValue(), m_strTargetFolder), chosen))
        return;
    TransferDataFromWindow();
    m_strTargetFolder = chosen;
    TransferDataToWindow();
}

void CFileTransfer::OnTargetText(wxCommandEvent&) {
    ShowProblem({});
    UpdateNext();
}

void CFileTransfer::OnPageShown(wxWizardEvent&) { UpdateNext(); }

// An empty collection would walk nothing sensible, an empty target has no place for the files.
bool CFileTransfer::Complete() const {
    return !m_strCollectionPath.empty() && !m_target->GetValue().IsEmpty();
}

void CFileTransfer::UpdateNext() { m_sheet.EnableNext(Complete()); }

void CFileTransfer::ShowProblem(const std::string& problem) {
    wxString text = document::ShownText(problem);
    if (!text.empty()) text[0] = wxToupper(text[0]);  // a sentence of its own here
    m_problem->SetLabel(text);
    m_problem->Wrap(GetClientSize().GetWidth());
}

// Next: the destination's last level is made and the sheet takes the choice. A target that
// cannot take the files (no such folder, a relative path, no right to write) is refused here,
// once, with the reason, rather than by every file on the last page.
void CFileTransfer::OnPageChanging(wxWizardEvent& event) {
    if (!event.GetDirection()) return;
    TransferDataFromWindow();
    std::string destination;
    std::string problem;
    if (!Complete() || !transfer::PrepareDestination(m_strCollectionPath, m_strTargetFolder, destination, problem)) {
        ShowProblem(problem);
        event.Veto();
        return;
    }
    ShowProblem({});
    m_sheet.Choose({m_nIncludeSubfolders, m_strCollectionPath, m_nMode, destination});
}
