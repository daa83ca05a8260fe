#include "transfer/FileFinishedPage.h"

#include <wx/sizer.h>
#include <wx/stattext.h>

#include <algorithm>

#include "document/PathText.h"
#include "resources/TransferWizard.h"

wxBEGIN_EVENT_TABLE(CFileFinished, wxWizardPageSimple)
    EVT_WIZARD_PAGE_SHOWN(wxID_ANY, CFileFinished::OnPageShown)
wxEND_EVENT_TABLE()

CFileFinished::CFileFinished(wxWizard* wizard, TransferSheet& sheet)
    : wxWizardPageSimple(wizard), m_sheet(sheet) {
    SetId(res::IDD_FILE_FINISHED);
    SetLabel(wxString::FromUTF8(res::kFileWizardTitle));
    m_transferred = new wxStaticText(this, wxID_ANY, wxString());
    m_failed = new wxStaticText(this, wxID_ANY, wxString());
    m_failures = new wxStaticText(this, wxID_ANY, wxString());
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(res::kTransferFinished)), 0, wxBOTTOM, 12);
    top->Add(m_transferred, 0, wxBOTTOM, 4);
    top->Add(m_failed, 0, wxBOTTOM, 8);
    top->Add(m_failures, 1, wxEXPAND);
    SetSizer(top);
}

void CFileFinished::OnPageShown(wxWizardEvent&) {
    const transfer::TransferReport report = m_sheet.Report();
    m_transferred->SetLabel(wxString::Format(res::kTransferredFormat,
                                             static_cast<unsigned long long>(report.transferred)));
    m_failed->SetLabel(wxString::Format(res::kFailedFormat,
                                        static_cast<unsigned long long>(report.failures.size())));
    wxString failures;
    const std::size_t listed = std::min<std::size_t>(report.failures.size(), res::kFailuresListed);
    for (std::size_t i = 0; i < listed; ++i)
        failures += document::ShownText(report.failures[i].path + ": " + report.failures[i].reason) + "\n";
    if (report.failures.size() > listed) failures += "...";
    m_failures->SetLabel(failures);
    m_failures->Wrap(GetClientSize().GetWidth());
    Layout();
}
