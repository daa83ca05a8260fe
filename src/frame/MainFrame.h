#pragma once
// The program's one top-level window: menu, accelerators, the toolbar with the collection
// controls and the interval slider laid on it, the status bar, and the image view.
#include <wx/frame.h>
#include <wx/timer.h>

#include <memory>
#include <string>
#include <vector>

class CBitmapButton;
class CCollectionNameBox;
class CImageView;
class CIntervalSlider;
class CInfoStatusBar;
class CVantoscopeDoc;
namespace platform {
class InstanceListener;
}
class wxToolBar;
class wxToolBarToolBase;

class CMainFrame : public wxFrame {
public:
    CMainFrame();
    ~CMainFrame() override;

    // Creates the window with its bars and controls and the view of the document.
    bool Create(CVantoscopeDoc* document);

    // The caption is the document's title, " - ", and the application title.
    void OnUpdateFrameTitle(const wxString& documentTitle);
    // Rebuilds the File menu's recent-file entries.
    void UpdateRecentFileMenu(const std::vector<std::string>& files);

    // On: Next, Pause and the interval slider appear and the pause flag is cleared. Off: they
    // are hidden and Pause is unchecked; the slider keeps its position.
    void SetSlideShowMode(bool on);
    // Shows what the view's loader holds in the type glyph and information panes. Called every
    // 500 ms; repaints nothing when nothing changed.
    void UpdateImageInfo(CImageView* view);
    // Writes the chosen collection's name (m_collectionPaths[m_nCollection]) into the name box.
    void ShowChosenCollection();

    CImageView* GetActiveView() const { return m_pView; }

    // A scan's status text, shown as "Scaning folder: <text>" in the message pane.
    void OnScanStatus(const wxString& text);

    // Services menu and collection chooser entries: a menu command's index into its list.
    std::vector<std::string> m_scanPaths;
    std::vector<std::string> m_imagePaths;
    std::vector<std::string> m_collectionPaths;
    // The windows below belong to their parents (the toolbar owns its controls).
    CCollectionNameBox* m_editCollectionName = nullptr;
    int m_nCollection = 0;
    CBitmapButton* m_btnCollection = nullptr;  // "Collection": adds the shown image to the chosen collection
    CBitmapButton* m_btnChoose = nullptr;      // "Choise": pops up the list of collections
    bool m_bPaused = false;                    // slide-show pause
    CIntervalSlider* m_wndInterval = nullptr;
    CInfoStatusBar* m_wndStatusBar = nullptr;
    wxToolBar* m_wndToolBar = nullptr;
    float m_fSlideTicks = 0.0f;  // ticks of 500 ms since the slide show last advanced

private:
    bool TryBefore(wxEvent& event) override;
    void CreateToolBarAndControls();
    void AddToolBarEntries();
    void PlaceCollectionControls();
    void ShowTool(wxToolBarToolBase*& removed, int id, int afterId, bool show);

    void OnClose(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnCollectionWizard(wxCommandEvent& event);
    void OnUpdateCollectionWizard(wxUpdateUIEvent& event);
    // A later start handed its command line over.
    void OnOpenLoadingFile(const std::string& commandLine, const std::string& workingFolder);

    // Slide-show pace: the 500 ms tick, Next, Pause, and the hold while the view's menu is open.
    bool LoaderBusy() const;
    void OnTimer(wxTimerEvent& event);
    void OnNextImage(wxCommandEvent& event);
    void OnUpdateNextImage(wxUpdateUIEvent& event);
    void OnPauseSlideShow(wxCommandEvent& event);
    void OnSuspendSlideShow(wxCommandEvent& event);
    void OnResumeSlideShow(wxCommandEvent& event);
    void ShowPaused();

    CImageView* m_pView = nullptr;
    CVantoscopeDoc* m_pDocument = nullptr;
    wxControl* m_collectionSlot = nullptr;  // the toolbar's place of the collection controls
    // Next and Pause while hidden: taken off the toolbar and kept here.
    wxToolBarToolBase* m_hiddenNext = nullptr;
    wxToolBarToolBase* m_hiddenPause = nullptr;
    wxTimer m_slideTimer;
    std::size_t m_recentFileItems = 0;
    std::unique_ptr<platform::InstanceListener> m_instanceChannel;

    wxDECLARE_EVENT_TABLE();
};

// The pause flag as it was when the view's context menu opened.
extern int g_bPauseBeforeMenu;
