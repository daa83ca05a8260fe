#include "transfer/FileProgressPage.h"

#include <wx/gauge.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include <utility>

#include "resources/TransferWizard.h"

namespace {

constexpr int kGaugeRange = 1000;

wxString Number(std::uint64_t value) { return wxString::Format("%llu", static_cast<unsigned long long>(value)); }

}  // namespace

wxBEGIN_EVENT_TABLE(CFileProgress, wxWizardPageSimple)
    EVT_WIZARD_PAGE_SHOWN(wxID_ANY, CFileProgress::OnPageShown)
    EVT_WIZARD_PAGE_CHANGING(wxID_ANY, CFileProgress::OnPageChanging)
    EVT_TIMER(res::IDT_TRANSFER_PROGRESS, CFileProgress::OnTimer)
wxEND_EVENT_TABLE()

CFileProgress::CFileProgress(wxWizard* wizard, TransferSheet& sheet)
    : wxWizardPageSimple(wizard), m_sheet(sheet), m_timer(this, res::IDT_TRANSFER_PROGRESS) {
    SetId(res::IDD_FILE_PROGRESS);
    SetLabel(wxString::FromUTF8(res::kFileWizardTitle));
    auto box = [this](int id) {
        return new wxTextCtrl(this, id, wxString(), wxDefaultPosition, wxSize(140, -1), wxTE_READONLY | wxTE_RIGHT);
    };
    auto label = [this](const char* text) { return new wxStaticText(this, wxID_ANY, wxString::FromUTF8(text)); };
    m_availableSpace = box(res::IDC_AVAILABLE_SPACE);
    m_fileCount = box(res::IDC_FILE_COUNT);
    m_totalSize = box(res::IDC_TOTAL_SIZE);
    m_totalSpace = box(res::IDC_TOTAL_SPACE);
    m_wndProgress = new wxGauge(this, res::IDC_TRANSFER_PROGRESS, kGaugeRange, wxDefaultPosition, wxSize(300, -1));

    auto* grid = new wxFlexGridSizer(3, wxSize(8, 8));
    grid->Add(label(res::kAvailableSpaceLabel), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_availableSpace);
    grid->AddSpacer(0);
    grid->Add(label(res::kFileCountLabel), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_fileCount);
    grid->Add(m_totalSize);
    grid->Add(label(res::kTotalSpaceLabel), 0, wxALIGN_CENTER_VERTICAL);
    grid->Add(m_totalSpace);
    auto* top = new wxBoxSizer(wxVERTICAL);
    top->Add(grid, 0, wxBOTTOM, 16);
    top->Add(label(res::kProgressLabel), 0, wxBOTTOM, 4);
    top->Add(m_wndProgress, 0, wxEXPAND);
    SetSizerAndFit(top);
}

CFileProgress::~CFileProgress() {
    m_timer.Stop();
    StopTransfer();
}

void CFileProgress::StopTransfer() {
    m_worker.Cancel();
    m_worker.Join();
}

bool CFileProgress::TransferDataToWindow() {
    m_availableSpace->ChangeValue(Number(m_nAvailableSpace));
    m_fileCount->ChangeValue(Number(m_totals.files));
    m_totalSize->ChangeValue(Number(m_totals.bytes));
    m_totalSpace->ChangeValue(Number(m_nTotalSpace));
    m_wndProgress->SetValue(m_bFinished ? kGaugeRange
                                        : static_cast<int>(transfer::DoneShare(m_progress, m_totals) * kGaugeRange));
    return true;
}

// The count and the transfer run once per wizard, at the first showing; later showings (after
// Back and Next) only show where they are.
void CFileProgress::OnPageShown(wxWizardEvent&) {
    if (!m_worker.Started()) {
        transfer::TransferPlan plan = transfer::PlanTransfer(m_sheet.Request());
        m_totals = plan.Totals();
        m_worker.Start(std::move(plan));
        m_timer.Start(res::kTransferRefreshMs);
    }
    Refresh();
}

// On to the last page once the transfer has ended.
void CFileProgress::OnPageChanging(wxWizardEvent& event) {
    if (event.GetDirection() && !m_bFinished) event.Veto();
}

void CFileProgress::OnTimer(wxTimerEvent&) { Refresh(); }

void CFileProgress::Refresh() {
    const transfer::TransferWorker::Progress progress = m_worker.Snapshot();
    if (progress.space) {
        m_nAvailableSpace = progress.space->available >> 10;
        m_nTotalSpace = progress.space->total >> 10;
    }
    m_progress = progress;
    m_bFinished = progress.finished;
    if (m_bFinished) m_timer.Stop();
    TransferDataToWindow();
    if (m_sheet.Showing(this)) m_sheet.EnableNext(m_bFinished);
}
