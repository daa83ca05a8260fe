#pragma once
// The program's one top-level window: menu, accelerators, the toolbar with the collection
// controls and the interval slider laid on it, the status bar, and the image view.
#include <wx/frame.h>
#include <wx/timer.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "collections/CollectionStore.h"
#include "document/DocumentObserver.h"
#include "document/ImageLoader.h"
#include "frame/CachedLook.h"
#include "slideshow/SlideShowHost.h"
#include "view/PictureStatus.h"

class CBitmapButton;
class CCollectionNameBox;
class CImageView;
class CIntervalSlider;
class CLinkBanner;
class CInfoStatusBar;
class CScanAndPlay;
class CVantoscopeDoc;
namespace platform {
class InstanceListener;
class ProfileStore;
}
class wxToolBar;
class wxToolBarToolBase;

// The inside of a new main window, in pixels.
inline constexpr int kFirstClientWidth = 800;
inline constexpr int kFirstClientHeight = 600;

class CMainFrame : public wxFrame, public CDocumentObserver, public CPictureStatus, public CSlideShowHost {
public:
    // The profile and the folders under the root are the application's, settled at start-up;
    // the profile outlives the frame.
    CMainFrame(platform::ProfileStore& profile, collections::StoreFolders folders);
    ~CMainFrame() override;

    // Creates the window with its bars and controls and the view of the document, and attaches
    // itself to the document.
    // The view takes the loader over when one is given (see CImageView).
    bool Create(CVantoscopeDoc* document, std::unique_ptr<CImageLoader> loader = {});
    // The channel later starts hand their files over on; the frame stops it before it goes.
    void ListenForHandOffs(std::unique_ptr<platform::InstanceListener> channel);
    // A later start handed its command line over: open it (a relative path means a file in the
    // folder where that start was made) and come to the front. The show's interval runs from
    // then; during a show a file that cannot be opened is passed over at once.
    void OnOpenLoadingFile(const std::string& commandLine, const std::string& workingFolder);

    wxVisualAttributes GetDefaultAttributes() const override;

    // The caption is the document's title, " - ", and the application title.
    void OnUpdateFrameTitle(const wxString& documentTitle);
    // Rebuilds the File menu's recent-file entries.
    void UpdateRecentFileMenu(const std::vector<std::string>& files);

    // On: Next, Pause and the interval slider appear, the pause flag is cleared and the interval
    // starts now (an advance counted while no show ran is dropped), and the document reports
    // files it cannot open in the status bar. Off: they are hidden and Pause is unchecked; the
    // slider keeps its position; the document reports in message boxes again.
    void SetSlideShowMode(bool on) override;
    // Shows what the view's loader holds in the type glyph and information panes. Called every
    // 500 ms; repaints nothing when nothing changed.
    void UpdateImageInfo(CImageView* view) override;
    void ShowPictureMessage(const wxString& text) override;
    // Writes the chosen collection's name (m_collectionPaths[m_nCollection]) into the name box.
    void ShowChosenCollection();

    CImageView* GetActiveView() const { return m_pView; }

    // A scan's status text, shown as "Scaning folder: <text>" in the message pane.
    void OnScanStatus(const wxString& text) override;

    // Services menu and collection chooser entries: a menu command's index into its list.
    std::vector<std::string> m_scanPaths;
    std::vector<std::string> m_imagePaths;
    std::vector<std::string> m_collectionPaths;
    CLinkBanner* m_wndBanner = nullptr;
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
    // What the document tells its window.
    wxWindow* GetDocumentWindow() override { return this; }
    void OnDocumentTitleChanged(const wxString& title) override { OnUpdateFrameTitle(title); }
    void OnRecentFilesChanged(const std::vector<std::string>& files) override { UpdateRecentFileMenu(files); }
    void OnSameFileOpened() override;
    void OnOpenFailedQuietly(const wxString& message) override;

    bool TryBefore(wxEvent& event) override;
    void CreateToolBarAndControls();
    void AddToolBarEntries();
    void PlaceCollectionControls();
    void ShowTool(wxToolBarToolBase*& removed, int id, int afterId, bool show);

    void OnClose(wxCommandEvent& event);
    void OnRecentFile(wxCommandEvent& event);
    void OnDropFiles(wxDropFilesEvent& event);
    void OnSettings(wxCommandEvent& event);
    void OnAppAbout(wxCommandEvent& event);
    // The banner's placement follows the frame's size, place and visibility.
    void OnSize(wxSizeEvent& event);
    void OnMove(wxMoveEvent& event);
    void OnShow(wxShowEvent& event);
    void OnIconize(wxIconizeEvent& event);
    void OnMaximize(wxMaximizeEvent& event);
    void OnCollectionWizard(wxCommandEvent& event);
    void OnUpdateCollectionWizard(wxUpdateUIEvent& event);

    // The collection menus: the Services listing, its scan and image entries, the chooser,
    // adding to the chosen collection, new collections and the two folders.
    wxMenu* ServicesMenu() const;
    // Lists the folders under the root into the Services menu. shown: the menu is on screen, so
    // only its submenus are filled anew while its own entries stay what they are.
    void FillServicesMenu(bool shown);
    void OnMenuOpen(wxMenuEvent& event);
    void OnMenuClose(wxMenuEvent& event);
    void OnIdle(wxIdleEvent& event);
    // The chosen collection's folder; empty when none is chosen.
    std::string ChosenCollection() const;
    // A chosen collection whose folder is gone gives way to Favourites; true when it did.
    bool FallBackToFavourites();
    void OnScanItem(wxCommandEvent& event);
    void OnImageItem(wxCommandEvent& event);
    void OnChooseCollection(wxCommandEvent& event);
    void OnCollectionItem(wxCommandEvent& event);
    void OnAddToCollection(wxCommandEvent& event);
    void OnNewCollection(wxCommandEvent& event);
    void OnOrganizeCollection(wxCommandEvent& event);
    void OnOrganizeScanFolder(wxCommandEvent& event);

    // Slide-show pace: the 500 ms tick, Next, Pause, and the hold while the view's menu is open.
    bool LoaderBusy() const;
    void RestartInterval();
    void OnTimer(wxTimerEvent& event);
    void OnNextImage(wxCommandEvent& event);
    void OnUpdateNextImage(wxUpdateUIEvent& event);
    void OnPauseSlideShow(wxCommandEvent& event);
    void OnSuspendSlideShow(wxCommandEvent& event);
    void OnResumeSlideShow(wxCommandEvent& event);
    void ShowPaused();

    platform::ProfileStore& m_profile;
    const collections::StoreFolders m_folders;
    CImageView* m_pView = nullptr;
    CVantoscopeDoc* m_pDocument = nullptr;
    std::unique_ptr<CScanAndPlay> m_scan;
    wxControl* m_collectionSlot = nullptr;  // the toolbar's place of the collection controls
    CCachedLook m_look{*this};
    // Next and Pause while hidden: taken off the toolbar and kept here.
    wxToolBarToolBase* m_hiddenNext = nullptr;
    wxToolBarToolBase* m_hiddenPause = nullptr;
    wxTimer m_slideTimer;
    std::size_t m_recentFileItems = 0;
    bool m_servicesShown = false;
    std::filesystem::file_time_type m_rootChanged;  // the root folder's, when Services was last filled
    std::unique_ptr<platform::InstanceListener> m_instanceChannel;
    wxString m_pictureMessage;  // the first pane's message about the shown picture

    wxDECLARE_EVENT_TABLE();
};

// The pause flag as it was when the view's context menu opened.
extern int g_bPauseBeforeMenu;
