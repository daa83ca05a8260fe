#pragma once
// Page 2 of the collection wizard: the totals, the free space, and the transfer on its worker,
// followed every 100 ms.
#include <wx/timer.h>
#include <wx/wizard.h>

#include "transfer/TransferEngine.h"
#include "transfer/TransferSheet.h"
#include "transfer/TransferWorker.h"

class wxGauge;
class wxTextCtrl;

class CFileProgress : public wxWizardPageSimple {
public:
    CFileProgress(wxWizard* wizard, TransferSheet& sheet);
    // The worker stops after its current file and ends before the page goes.
    ~CFileProgress() override;

    bool TransferDataToWindow() override;

    // Stops a transfer under way after the current file and waits for its worker.
    void StopTransfer();
    transfer::TransferReport Report() const { return m_worker.Report(); }

    TransferSheet& m_sheet;
    wxGauge* m_wndProgress;
    transfer::CollectionTotals m_totals;  // what the transfer takes
    std::uint64_t m_nAvailableSpace = 0;  // of the target's file system, in kilobytes
    std::uint64_t m_nTotalSpace = 0;      // its size, in kilobytes

private:
    void OnPageShown(wxWizardEvent& event);
    void OnPageChanging(wxWizardEvent& event);
    void OnTimer(wxTimerEvent& event);
    void Refresh();

    wxTextCtrl* m_availableSpace;
    wxTextCtrl* m_fileCount;
    wxTextCtrl* m_totalSize;
    wxTextCtrl* m_totalSpace;
    wxTimer m_timer;
    transfer::TransferWorker m_worker;
    transfer::TransferWorker::Progress m_progress;
    bool m_bFinished = false;

    wxDECLARE_EVENT_TABLE();
};
