#pragma once
// The program's one top-level window: menu, accelerators, status bar and the image view.
#include <wx/frame.h>

#include <memory>
#include <string>
#include <vector>

class CImageView;
class CVantoscopeDoc;
namespace platform {
class InstanceListener;
}

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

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
    void OnSettings(wxCommandEvent& event);
    // A later start handed its command line over.
    void OnOpenLoadingFile(const std::string& commandLine);

    CImageView* m_pView = nullptr;
    CVantoscopeDoc* m_pDocument = nullptr;
    wxStatusBar* m_wndStatusBar = nullptr;
    std::size_t m_recentFileItems = 0;
    std::unique_ptr<platform::InstanceListener> m_instanceChannel;

    wxDECLARE_EVENT_TABLE();
};
