#pragma once
// The program's one top-level window: menu, accelerators, status bar and the image view.
#include <wx/frame.h>

#include <string>
#include <vector>

class CImageView;
class CVantoscopeDoc;

class CMainFrame : public wxFrame {
public:
    CMainFrame();

    // Creates the window with its bars and the view of the document.
    bool Create(CVantoscopeDoc* document);

    // The caption is the document's title, " - ", and the application title.
    void OnUpdateFrameTitle(const wxString& documentTitle);
    // Rebuilds the File menu's recent-file entries.
    void UpdateRecentFileMenu(const std::vector<std::string>& files);

    CImageView* GetActiveView() const { return m_pView; }

private:
    bool TryBefore(wxEvent& event) override;

    void OnClose(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);

    CImageView* m_pView = nullptr;
    CVantoscopeDoc* m_pDocument = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    std::size_t m_recentFileItems = 0;

    wxDECLARE_EVENT_TABLE();
};
