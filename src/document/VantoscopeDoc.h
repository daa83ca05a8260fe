#pragma once
// The one document of the main window: what is shown and the record of it (history, path,
// title), Back and Forward, and Save As.
#include <wx/event.h>
#include <wx/string.h>

#include <memory>

#include "document/HistoryList.h"

class CMainFrame;
class CImageView;
class CScanAndPlay;

class CVantoscopeDoc : public wxEvtHandler {
public:
    explicit CVantoscopeDoc(CMainFrame* frame);
    ~CVantoscopeDoc() override;

    // "Untitled" becomes "Zero"; the frame's caption follows.
    void SetTitle(const wxString& title);
    const wxString& GetTitle() const { return m_strTitle; }

    // The path name sets the title to the file's name and enters the recent-file list.
    void SetPathName(const wxString& path);
    const wxString& GetPathName() const { return m_strPathName; }

    bool OnNewDocument();
    // Checks that the file can be opened for reading (reporting it when not), records it in the
    // history and has the view's loader load it.
    bool OnOpenDocument(const wxString& path);

    // Starts a scan of folder when none runs; otherwise stops the running one (folder unused).
    void StartStopScan(wxString folder);
    // Stops a running scan's worker and waits for it (the program is closing).
    void EndScan();

    CHistoryList m_history;
    int m_bScanning = 0;

private:
    CImageView* View() const;

    void OnBackImage(wxCommandEvent& event);
    void OnForwardImage(wxCommandEvent& event);
    void OnUpdateBackImage(wxUpdateUIEvent& event);
    void OnUpdateForwardImage(wxUpdateUIEvent& event);
    void OnFileSaveAs(wxCommandEvent& event);
    void OnScanAndPlay(wxCommandEvent& event);

    CMainFrame* m_frame;
    wxString m_strTitle;
    wxString m_strPathName;
    std::unique_ptr<CScanAndPlay> m_scan;

    wxDECLARE_EVENT_TABLE();
};

// The title last given to the document.
extern wxString g_strDocTitle;
// The 1-based Save As filter last chosen; 1 at every start.
extern int g_nSaveFilterIndex;
