#include "frame/MainFrame.h"

#include <wx/menu.h>
#include <wx/toolbar.h>

#include <algorithm>

#include "about/AboutDlg.h"
#include "about/Links.h"
#include "collections/FolderMenu.h"
#include "document/PathText.h"
#include "desktop/FileTypesDlg.h"
#include "desktop/Wallpaper.h"
#include "document/ImageLoader.h"
#include "document/VantoscopeDoc.h"
#include "frame/BitmapButton.h"
#include "frame/CollectionMenus.h"
#include "frame/CollectionNameBox.h"
#include "frame/FileActions.h"
#include "frame/FirstSize.h"
#include "frame/FolderGrid.h"
#include "frame/FolderKeys.h"
#include "frame/FullScreen.h"
#include "frame/ImageInfo.h"
#include "frame/KeyboardHelpDlg.h"
#include "frame/InfoStatusBar.h"
#include "frame/IntervalSlider.h"
#include "frame/LeastSize.h"
#include "frame/LinkBanner.h"
#include "frame/NewCollectionDlg.h"
#include "frame/ToolbarSlot.h"
#include "frame/ZoomControl.h"
#include "picobject/PicObject.h"
#include "resources/Artwork.h"
#include "resources/MainMenu.h"
#include "resources/MainToolBar.h"
#include "resources/ResourceIds.h"
#include "platform/ExecutablePath.h"
#include "platform/InstanceChannel.h"
#include "platform/XdgPaths.h"
#include "platform/ProgramStart.h"
#include "resources/Strings.h"
#include "slideshow/ScanAndPlay.h"
#include "slideshow/SlidePacing.h"
#include "transfer/FileWizard.h"
#include "view/ImageView.h"

namespace {

constexpr int kMaxRecentFiles = 4;
const wxSize kClientSize(kFirstClientWidth, kFirstClientHeight);
constexpr int kIntervalStart = 2;  // 1 s at every start; the position is not stored
constexpr int kCollectionSlotWidth = 150;
constexpr int kCollectionButtonHeight = 22;
constexpr int kChooseButtonWidth = 16;
constexpr int kBannerFrameWidth = 64, kBannerFrameHeight = 32, kBannerFrames = 31, kBannerIntervalMs = 41;
// The Services menu is the main menu's third; its first three entries are fixed.
constexpr std::size_t kServicesMenu = 2;
constexpr std::size_t kServicesFixedItems = 3;
// Where the name box sits on the "Collection" button's face: clear of the star at its left.
constexpr int kNameBoxLeft = 23, kNameBoxTop = 4, kNameBoxRight = 2, kNameBoxBottom = 4;

// When the folder's own entries last changed; the earliest time when it cannot be read.
std::filesystem::file_time_type FolderChangeTime(const std::string& folder) {
    std::error_code error;
    const std::filesystem::file_time_type time = std::filesystem::last_write_time(folder, error);
    return error ? std::filesystem::file_time_type::min() : time;
}

// "&1 /path/name.jpg": a menu shows '&' as a mnemonic unless doubled.
wxString RecentFileLabel(std::size_t index, const std::string& path) {
    wxString shown = document::ShownName(path);
    shown.Replace("&", "&&");
    return wxString::Format("&%zu %s", index + 1, shown);
}

}  // namespace

int g_bPauseBeforeMenu = 0;

wxBEGIN_EVENT_TABLE(CMainFrame, wxFrame)
    EVT_MENU(res::ID_FILE_CLOSE, CMainFrame::OnClose)
    EVT_MENU(res::ID_APP_EXIT, CMainFrame::OnClose)
    EVT_MENU_RANGE(res::ID_FILE_MRU_FILE1, res::ID_FILE_MRU_FILE1 + kMaxRecentFiles - 1,
                   CMainFrame::OnRecentFile)
    EVT_DROP_FILES(CMainFrame::OnDropFiles)
    EVT_MENU(res::ID_SETTINGS, CMainFrame::OnSettings)
    EVT_MENU(res::ID_APP_ABOUT, CMainFrame::OnAppAbout)
    EVT_SIZE(CMainFrame::OnSize)
    EVT_MOVE(CMainFrame::OnMove)
    EVT_SHOW(CMainFrame::OnShow)
    EVT_ICONIZE(CMainFrame::OnIconize)
    EVT_MAXIMIZE(CMainFrame::OnMaximize)
    EVT_MENU(res::ID_COLLECTION_WIZARD, CMainFrame::OnCollectionWizard)
    EVT_UPDATE_UI(res::ID_COLLECTION_WIZARD, CMainFrame::OnUpdateCollectionWizard)
    EVT_TIMER(res::IDT_SLIDESHOW, CMainFrame::OnTimer)
    EVT_MENU(res::ID_NEXT_IMAGE, CMainFrame::OnNextImage)
    EVT_UPDATE_UI(res::ID_NEXT_IMAGE, CMainFrame::OnUpdateNextImage)
    EVT_MENU(res::ID_PAUSE_SLIDESHOW, CMainFrame::OnPauseSlideShow)
    EVT_MENU(res::ID_SUSPEND_SLIDESHOW, CMainFrame::OnSuspendSlideShow)
    EVT_MENU(res::ID_RESUME_SLIDESHOW, CMainFrame::OnResumeSlideShow)
    EVT_MENU_OPEN(CMainFrame::OnMenuOpen)
    EVT_MENU_CLOSE(CMainFrame::OnMenuClose)
    EVT_IDLE(CMainFrame::OnIdle)
    EVT_MENU_RANGE(collections::kScanCommands.first, collections::kScanCommands.last(), CMainFrame::OnScanItem)
    EVT_MENU_RANGE(collections::kImageCommands.first, collections::kImageCommands.last(), CMainFrame::OnImageItem)
    EVT_MENU_RANGE(collections::kCollectionCommands.first, collections::kCollectionCommands.last(),
                   CMainFrame::OnCollectionItem)
    EVT_BUTTON(res::ID_CHOOSE_COLLECTION, CMainFrame::OnChooseCollection)
    EVT_BUTTON(res::ID_ADD_TO_COLLECTION, CMainFrame::OnAddToCollection)
    EVT_MENU(res::ID_NEW_COLLECTION, CMainFrame::OnNewCollection)
    EVT_MENU(res::ID_ORGANIZE_COLLECTION, CMainFrame::OnOrganizeCollection)
    EVT_MENU(res::ID_ORGANIZE_SCAN_FOLDER, CMainFrame::OnOrganizeScanFolder)
wxEND_EVENT_TABLE()

CMainFrame::CMainFrame(platform::ProfileStore& profile, collections::StoreFolders folders)
    : m_profile(profile), m_folders(std::move(folders)), m_slideTimer(this, res::IDT_SLIDESHOW) {}

// The scan's worker and the listener's thread end before the window they report to goes, and the
// document no longer reports here. Next and Pause are off the toolbar while no slide show runs:
// the frame still owns them then.
CMainFrame::~CMainFrame() {
    if (m_pDocument) m_pDocument->Attach(nullptr, nullptr, nullptr);
    m_scan.reset();
    m_instanceChannel.reset();
    m_slideTimer.Stop();
    delete m_hiddenNext;
    delete m_hiddenPause;
}

void CMainFrame::ListenForHandOffs(std::unique_ptr<platform::InstanceListener> channel) {
    m_instanceChannel = std::move(channel);
}

bool CMainFrame::Create(CVantoscopeDoc* document, std::unique_ptr<CImageLoader> loader) {
    if (!wxFrame::Create(nullptr, wxID_ANY, res::IDS_APP_TITLE.text))
        return false;
    SetMenuBar(res::CreateMainMenu());
    SetAcceleratorTable(res::CreateMainAccelerators());

    m_wndToolBar = CreateToolBar(wxTB_HORIZONTAL | wxTB_FLAT, wxID_ANY);
    m_wndStatusBar = new CInfoStatusBar(this);
    SetStatusBar(m_wndStatusBar);
    SetStatusText(res::kIdleMessage, CInfoStatusBar::kMessagePane);
    m_slideTimer.Start(slideshow::kSlideTickMs);

    CreateToolBarAndControls();
    SetSlideShowMode(false);

    m_collectionPaths.assign(1, m_folders.favourites);
    m_nCollection = 0;
    ShowChosenCollection();
    FillServicesMenu(false);

    m_pDocument = document;
    m_pView = new CImageView(this, document, this, std::move(loader));
    m_pView->SetContextMenuPlaces({m_folders.favourites,
                                   desktop::WallpaperFolder(platform::DataHome(),
                                                            platform::BaseNameWithoutExtension(platform::ExecutablePath())),
                                   &m_profile});
    InstallFolderKeys(m_pView, document);
    InstallFileActions(this, m_pView, document, m_folders.collections);
    InstallFolderGrid(this, m_pView, document, m_folders.collections);
    InstallKeyboardHelp(this);
    InstallFullScreen(this, m_pView);
    InstallZoomControl(this, m_pView);
    KeepLeastSize(this, m_pView);
    // Sized by its inside: a frame sized as a whole is shown by wxGTK under a window manager only once
    // the manager has told its borders, and until then GTK lays the bars out 2 pixels wide. The
    // bars are made by now, so what lies around the inside is known.
    SetFirstClientSize(this, kClientSize);
    m_scan = std::make_unique<CScanAndPlay>(this, this, m_folders.history, m_pView->m_pLoader);
    document->Attach(this, m_pView, m_scan.get());
    return true;
}

// Commands and their update checks go to the view, then the document, then the frame.
bool CMainFrame::TryBefore(wxEvent& event) {
    const wxEventType type = event.GetEventType();
    if (type == wxEVT_MENU || type == wxEVT_UPDATE_UI) {
        if (m_pView && event.GetEventObject() != m_pView && m_pView->ProcessWindowEventLocally(event))
            return true;
        if (m_pDocument && m_pDocument->ProcessEventLocally(event)) return true;
    }
    return wxFrame::TryBefore(event);
}

wxVisualAttributes CMainFrame::GetDefaultAttributes() const {
    return m_look.Get([this] { return wxFrame::GetDefaultAttributes(); });
}

void CMainFrame::CreateToolBarAndControls() {
    m_wndToolBar->SetToolBitmapSize(wxSize(res::kToolBitmapWidth, res::kToolBitmapHeight));

    m_collectionSlot =
        new CToolbarSlot(m_wndToolBar, res::ID_COLLECTION_SLOT, wxSize(kCollectionSlotWidth, kCollectionButtonHeight));
    m_collectionSlot->Bind(wxEVT_SIZE, [this](wxSizeEvent&) { PlaceCollectionControls(); });

    m_btnCollection = new CBitmapButton;
    m_btnCollection->Create(m_collectionSlot, res::ID_ADD_TO_COLLECTION, res::kCollectionButtonText);
    m_btnCollection->LoadBitmaps(res::IDB_COLLECTION, res::IDB_COLLECTION_PRESSED, res::IDB_COLLECTION_FOCUSED,
                                 res::IDB_COLLECTION_DISABLED);
    m_btnCollection->SizeToContent();

    m_btnChoose = new CBitmapButton;
    m_btnChoose->Create(m_collectionSlot, res::ID_CHOOSE_COLLECTION, res::kChooseButtonText);
    m_btnChoose->LoadBitmaps(res::IDB_CHOOSE, res::IDB_CHOOSE_PRESSED, res::IDB_CHOOSE_FOCUSED,
                             res::IDB_CHOOSE_DISABLED);
    m_btnChoose->SizeToContent();

    m_editCollectionName = new CCollectionNameBox;
    m_editCollectionName->Create(m_btnCollection);

    m_wndInterval = new CIntervalSlider;
    m_wndInterval->Create(m_wndToolBar, res::ID_INTERVAL_SLOT, kIntervalStart);

    m_wndBanner = new CLinkBanner;
    m_wndBanner->Create(m_wndToolBar, res::IDB_BANNER, kBannerFrameWidth, kBannerFrameHeight, kBannerFrames,
                        res::ID_BANNER_SLOT, kBannerIntervalMs, about::LinksFromProfile(m_profile).homepage);
    m_wndBanner->StartAnimation();

    AddToolBarEntries();
    m_wndToolBar->Realize();
}

// Status-bar prompt and tooltip of each button come from its command's string.
void CMainFrame::AddToolBarEntries() {
    for (const res::ToolEntry& entry : res::kMainToolBar) {
        switch (entry.kind) {
            case res::ToolKind::Button:
            case res::ToolKind::Check:
                m_wndToolBar->AddTool(entry.id, res::CommandTooltip(entry.id), res::ToolBarBitmap(entry.id),
                                      wxNullBitmap, entry.kind == res::ToolKind::Check ? wxITEM_CHECK : wxITEM_NORMAL,
                                      res::CommandTooltip(entry.id), res::CommandPrompt(entry.id));
                break;
            case res::ToolKind::Separator:
                m_wndToolBar->AddSeparator();
                break;
            case res::ToolKind::Slot:
                if (entry.id == res::ID_COLLECTION_SLOT)
                    m_wndToolBar->AddControl(m_collectionSlot);
                else if (entry.id == res::ID_INTERVAL_SLOT)
                    m_wndToolBar->AddControl(m_wndInterval);
                else if (entry.id == res::ID_BANNER_SLOT)
                    m_wndToolBar->AddControl(m_wndBanner->Slot());
                break;
        }
    }
}

// A hidden tool is taken off the toolbar and put back after `afterId` when shown again.
void CMainFrame::ShowTool(wxToolBarToolBase*& removed, int id, int afterId, bool show) {
    if (show && removed) {
        const int after = m_wndToolBar->GetToolPos(afterId);
        m_wndToolBar->InsertTool(after == wxNOT_FOUND ? m_wndToolBar->GetToolsCount() : after + 1, removed);
        removed = nullptr;
    } else if (!show && !removed) {
        removed = m_wndToolBar->RemoveTool(id);
    }
}

void CMainFrame::SetSlideShowMode(bool on) {
    if (on) {
        ShowTool(m_hiddenNext, res::ID_NEXT_IMAGE, res::ID_SCAN_AND_PLAY, true);
        ShowTool(m_hiddenPause, res::ID_PAUSE_SLIDESHOW, res::ID_NEXT_IMAGE, true);
        m_wndToolBar->Realize();
        m_wndInterval->PlaceOnToolBar(true);
        m_bPaused = false;
        RestartInterval();
    } else {
        ShowTool(m_hiddenNext, res::ID_NEXT_IMAGE, res::ID_SCAN_AND_PLAY, false);
        // A show stopped while paused must not bring a checked Pause back with the next one.
        if (!m_hiddenPause) m_wndToolBar->ToggleTool(res::ID_PAUSE_SLIDESHOW, false);
        ShowTool(m_hiddenPause, res::ID_PAUSE_SLIDESHOW, res::ID_NEXT_IMAGE, false);
        m_wndToolBar->Realize();
        m_wndInterval->PlaceOnToolBar(false);
    }
    if (m_pDocument) m_pDocument->SetQuietOpenFailures(on);
    PlaceCollectionControls();
    SendSizeEvent();
}

// The "Collection" button starts a separator's width into its slot, the name box lies on its
// face, and "Choise" sits at its right edge.
void CMainFrame::PlaceCollectionControls() {
    if (!m_collectionSlot || !m_btnCollection || !m_btnChoose || !m_editCollectionName) return;
    const int left = m_wndToolBar->GetToolSeparation();
    const int top = std::max(0, (m_collectionSlot->GetClientSize().GetHeight() - kCollectionButtonHeight) / 2);
    m_btnCollection->SetSize(left, top, kCollectionSlotWidth - left, kCollectionButtonHeight);
    m_btnCollection->SizeToContent();

    wxRect face = m_btnCollection->GetClientRect();
    face.x += kNameBoxLeft;
    face.y += kNameBoxTop;
    face.width -= kNameBoxLeft + kNameBoxRight;
    face.height -= kNameBoxTop + kNameBoxBottom;
    m_editCollectionName->SetSize(face);

    const wxRect button = m_btnCollection->GetRect();
    m_btnChoose->SetSize(button.GetRight() + 1, button.GetTop(), kChooseButtonWidth, kCollectionButtonHeight);
    m_btnChoose->SizeToContent();
}

void CMainFrame::ShowChosenCollection() {
    if (m_editCollectionName)
        m_editCollectionName->ShowName(document::ShownName(collections::CollectionName(ChosenCollection())));
}

void CMainFrame::UpdateImageInfo(CImageView* view) {
    if (!view || !view->m_pLoader || !m_wndStatusBar || IsBeingDeleted()) return;
    CImageLoader& loader = *view->m_pLoader;
    frame::LoaderState state;
    state.loading = loader.Busy();
    state.error = loader.m_bError != 0;
    if (state.error) state.errorText = loader.Error();
    // The figures of the picture on screen: asking the file again would decode it a second time
    // on this thread at every tick.
    const frame::ImageInfo info = frame::DescribeImage(state, [&loader]() -> std::optional<frame::ImageFigures> {
        frame::ImageFigures figures;
        if (!GetImageInfo(loader.m_hImage, nullptr, &figures.width, &figures.height, &figures.format, &figures.bits,
                          nullptr))
            return std::nullopt;
        return figures;
    });
    m_wndStatusBar->SetGlyph(info.glyph);
    if (info.failure && document::ShownText(*info.failure) != m_pictureMessage)
        ShowPictureMessage(document::ShownText(*info.failure));
    if (!info.text) return;
    m_wndStatusBar->SetInfoText(wxString::FromUTF8(*info.text));
}

// Another message written since (a scan's status, say) is left alone when this one goes.
void CMainFrame::ShowPictureMessage(const wxString& text) {
    if (!m_wndStatusBar || IsBeingDeleted()) return;
    if (text.empty()) {
        if (!m_pictureMessage.empty() && m_wndStatusBar->GetStatusText(CInfoStatusBar::kMessagePane) == m_pictureMessage)
            m_wndStatusBar->SetStatusText(res::kIdleMessage, CInfoStatusBar::kMessagePane);
        m_pictureMessage.clear();
        return;
    }
    m_pictureMessage = text;
    m_wndStatusBar->SetStatusText(text, CInfoStatusBar::kMessagePane);
}

void CMainFrame::OnUpdateFrameTitle(const wxString& documentTitle) {
    SetTitle(documentTitle + " - " + res::IDS_APP_TITLE.text);
}

void CMainFrame::UpdateRecentFileMenu(const std::vector<std::string>& files) {
    wxMenuBar* bar = GetMenuBar();
    wxMenuItem* first = bar ? bar->FindItem(res::ID_FILE_MRU_FILE1) : nullptr;
    if (!first) return;
    wxMenu* menu = first->GetMenu();
    const size_t position = static_cast<size_t>(menu->GetMenuItems().IndexOf(first));

    for (std::size_t i = 1; i < m_recentFileItems; ++i) menu->Destroy(res::ID_FILE_MRU_FILE1 + static_cast<int>(i));
    if (files.empty()) {
        first->SetItemLabel("Recent File");
        first->Enable(false);
        m_recentFileItems = 1;
        return;
    }
    first->SetItemLabel(RecentFileLabel(0, files[0]));
    first->Enable(true);
    const std::size_t count = std::min<std::size_t>(files.size(), kMaxRecentFiles);
    for (std::size_t i = 1; i < count; ++i)
        menu->Insert(position + i, res::ID_FILE_MRU_FILE1 + static_cast<int>(i), RecentFileLabel(i, files[i]));
    m_recentFileItems = count;
}

void CMainFrame::OnClose(wxCommandEvent&) { Close(); }

void CMainFrame::OnRecentFile(wxCommandEvent& event) {
    if (m_pDocument) m_pDocument->OpenRecentFile(static_cast<std::size_t>(event.GetId() - res::ID_FILE_MRU_FILE1));
}

// Each dropped file goes through the open route in turn, so the last one stays shown.
void CMainFrame::OnDropFiles(wxDropFilesEvent& event) {
    if (!m_pDocument) return;
    for (int i = 0; i < event.GetNumberOfFiles(); ++i) m_pDocument->OpenDocumentFile(event.GetFiles()[i]);
}

void CMainFrame::OnSettings(wxCommandEvent&) {
    CFileTypesDlg dialog(this, m_profile);
    dialog.ShowModal();
}

void CMainFrame::OnAppAbout(wxCommandEvent&) {
    CAboutDlg dialog(this, about::LinksFromProfile(m_profile));
    dialog.ShowModal();
}

void CMainFrame::OnSize(wxSizeEvent& event) {
    event.Skip();
    if (m_wndBanner) m_wndBanner->PlaceOnToolBar(m_wndToolBar, this);
}

void CMainFrame::OnMove(wxMoveEvent& event) {
    event.Skip();
    if (m_wndBanner) m_wndBanner->PlaceOnToolBar(m_wndToolBar, this);
}

void CMainFrame::OnShow(wxShowEvent& event) {
    event.Skip();
    if (!m_wndBanner) return;
    m_wndBanner->ForgetPlacement();
    m_wndBanner->SetFrameVisible(event.IsShown() && !IsIconized());
    m_wndBanner->PlaceOnToolBar(m_wndToolBar, this);
}

void CMainFrame::OnIconize(wxIconizeEvent& event) {
    event.Skip();
    if (m_wndBanner) m_wndBanner->SetFrameVisible(!event.IsIconized() && IsShown());
}

void CMainFrame::OnMaximize(wxMaximizeEvent& event) {
    event.Skip();
    if (!m_wndBanner) return;
    m_wndBanner->ForgetPlacement();
    m_wndBanner->PlaceOnToolBar(m_wndToolBar, this);
}
void CMainFrame::OnCollectionWizard(wxCommandEvent&) {
    CFileWizard wizard(this, m_folders.collections, m_folders.favourites);
    wizard.Run();
    // A move may have removed the chosen collection with its last picture.
    FallBackToFavourites();
}

void CMainFrame::OnUpdateCollectionWizard(wxUpdateUIEvent& event) { event.Enable(true); }

// Known by identity: the menu's label may change, its place in the bar does not.
wxMenu* CMainFrame::ServicesMenu() const {
    wxMenuBar* bar = GetMenuBar();
    return bar && bar->GetMenuCount() > kServicesMenu ? bar->GetMenu(kServicesMenu) : nullptr;
}

// When the menu opens GTK has already measured it: an entry added then would leave it cut short.
// Its entries are the root folder's own, so they are listed whenever the root changes while the
// menu is closed; at the opening only the submenus below are filled anew, unless the root
// changed that very moment.
void CMainFrame::FillServicesMenu(bool shown) {
    wxMenu* services = ServicesMenu();
    if (!services) return;
    m_rootChanged = FolderChangeTime(m_folders.root);
    collections::FolderMenu built = collections::BuildFolderMenu(m_folders);
    if (!shown || !frame::RefillSubmenus(*services, kServicesFixedItems, built.items))
        frame::ReplaceMenuItems(*services, kServicesFixedItems, built.items);
    m_scanPaths = std::move(built.scanPaths);
    m_imagePaths = std::move(built.imagePaths);
}

void CMainFrame::OnMenuOpen(wxMenuEvent& event) {
    event.Skip();
    if (!event.GetMenu() || event.GetMenu() != ServicesMenu()) return;
    m_servicesShown = true;
    FillServicesMenu(true);
}

void CMainFrame::OnMenuClose(wxMenuEvent& event) {
    event.Skip();
    if (event.GetMenu() == ServicesMenu()) m_servicesShown = false;
}

void CMainFrame::OnIdle(wxIdleEvent& event) {
    event.Skip();
    if (!m_servicesShown && FolderChangeTime(m_folders.root) != m_rootChanged) FillServicesMenu(false);
}

// Starts the folder's show, or only stops the one running.
void CMainFrame::OnScanItem(wxCommandEvent& event) {
    const auto index = collections::kScanCommands.IndexOf(event.GetId(), m_scanPaths.size());
    if (index && m_pDocument) m_pDocument->StartStopScan(document::PathToWx(m_scanPaths[*index]));
}

// The image reaches this window as the slide show's do: a start of this program hands it over.
void CMainFrame::OnImageItem(wxCommandEvent& event) {
    const auto index = collections::kImageCommands.IndexOf(event.GetId(), m_imagePaths.size());
    if (index && !platform::StartProgram(platform::ExecutablePath(), m_imagePaths[*index], m_folders.root))
        wxBell();
}

// The list drops from the chooser's left edge. The chosen collection stays chosen by its folder,
// wherever the new list puts it; when it is gone, Favourites is chosen.
void CMainFrame::OnChooseCollection(wxCommandEvent&) {
    const std::string chosen = ChosenCollection();
    collections::CollectionChoice choice = collections::BuildCollectionChoice(m_folders.collections);
    m_collectionPaths = std::move(choice.paths);
    auto kept = std::find(m_collectionPaths.begin(), m_collectionPaths.end(), chosen);
    if (kept == m_collectionPaths.end())
        kept = std::find(m_collectionPaths.begin(), m_collectionPaths.end(), m_folders.favourites);
    m_nCollection = static_cast<int>(kept - m_collectionPaths.begin());
    if (kept == m_collectionPaths.end() || *kept != chosen) ShowChosenCollection();
    wxMenu menu;
    frame::AppendMenuItems(menu, choice.items);
    PopupMenu(&menu, ScreenToClient(m_btnCollection->GetScreenRect().GetBottomLeft() + wxPoint(0, 1)));
}

void CMainFrame::OnCollectionItem(wxCommandEvent& event) {
    const auto index = collections::kCollectionCommands.IndexOf(event.GetId(), m_collectionPaths.size());
    if (!index) return;
    m_nCollection = static_cast<int>(*index);
    ShowChosenCollection();
}

std::string CMainFrame::ChosenCollection() const {
    return m_nCollection >= 0 && static_cast<std::size_t>(m_nCollection) < m_collectionPaths.size()
               ? m_collectionPaths[static_cast<std::size_t>(m_nCollection)]
               : std::string();
}

bool CMainFrame::FallBackToFavourites() {
    const std::string chosen = ChosenCollection();
    std::error_code error;
    if (chosen == m_folders.favourites || std::filesystem::is_directory(chosen, error)) return false;
    m_collectionPaths.assign(1, m_folders.favourites);
    m_nCollection = 0;
    ShowChosenCollection();
    return true;
}

// No confirmation; the message pane says why nothing was added.
void CMainFrame::OnAddToCollection(wxCommandEvent&) {
    m_editCollectionName->Refresh();
    const std::string chosen = ChosenCollection();
    const wxString name = document::ShownName(collections::CollectionName(chosen));
    std::string why;
    if (FallBackToFavourites()) {
        why = res::kCollectionGone;
    } else {
        const std::string image = m_pView && m_pView->m_pLoader ? m_pView->m_pLoader->Path() : std::string();
        if (collections::AddToCollection(chosen, image, &why)) return;
    }
    SetStatusText(wxString::Format(res::kNotAddedFormat, name, document::ShownText(why)), CInfoStatusBar::kMessagePane);
}

void CMainFrame::OnNewCollection(wxCommandEvent&) {
    CNewCollectionDlg dialog(this, m_folders.collections);
    dialog.ShowModal();
}

void CMainFrame::OnOrganizeCollection(wxCommandEvent&) { frame::ShowFolder(this, m_folders.collections); }

void CMainFrame::OnOrganizeScanFolder(wxCommandEvent&) { frame::ShowFolder(this, m_folders.history); }

// Each hand-off opens the command line it carried, so starts close together all get their file.
void CMainFrame::OnOpenLoadingFile(const std::string& commandLine, const std::string& workingFolder) {
    if (IsBeingDeleted() || !m_pDocument) return;
    if (m_pDocument->OpenCommandLine(commandLine, workingFolder))
        RestartInterval();
    else if (!m_hiddenNext)
        slideshow::g_advanceEvent.Set();
    slideshow::g_handOffOpened.Set();
    Iconize(false);
    Show();
    Raise();
}

void CMainFrame::OnSameFileOpened() {
    if (IsIconized()) Iconize(false);
    Raise();
}

void CMainFrame::OnOpenFailedQuietly(const wxString& message) {
    if (m_wndStatusBar) m_wndStatusBar->SetStatusText(message, CInfoStatusBar::kMessagePane);
}

bool CMainFrame::LoaderBusy() const { return m_pView && m_pView->m_pLoader && m_pView->m_pLoader->Busy(); }

// The tick timer starts again with the count, so the interval is whole ticks from now.
void CMainFrame::RestartInterval() {
    slideshow::RestartSlideInterval(m_fSlideTicks, slideshow::g_advanceEvent);
    m_slideTimer.Start(slideshow::kSlideTickMs);
}

// Counts whether or not a show runs; only the pause flag holds the advance back.
void CMainFrame::OnTimer(wxTimerEvent& event) {
    if (m_pView && m_pView->m_pLoader && !m_pView->IsBeingDeleted() &&
        slideshow::CountSlideTick(m_fSlideTicks, m_bPaused, LoaderBusy(), m_wndInterval->GetInterval()))
        slideshow::g_advanceEvent.Set();
    event.Skip();
}

void CMainFrame::OnNextImage(wxCommandEvent&) {
    if (slideshow::AdvanceNow(m_fSlideTicks, LoaderBusy())) slideshow::g_advanceEvent.Set();
}

void CMainFrame::OnUpdateNextImage(wxUpdateUIEvent& event) { event.Enable(!LoaderBusy()); }

// The button's own toggle and the flag can never disagree: the button follows the flag.
void CMainFrame::ShowPaused() { m_wndToolBar->ToggleTool(res::ID_PAUSE_SLIDESHOW, m_bPaused); }

// Released, the show gives the picture on screen a whole interval before the next.
void CMainFrame::OnPauseSlideShow(wxCommandEvent&) {
    m_bPaused = !m_bPaused;
    if (!m_bPaused) RestartInterval();
    ShowPaused();
}

// While Next is off the toolbar no show runs, and the view's menu leaves the pause alone.
void CMainFrame::OnSuspendSlideShow(wxCommandEvent&) {
    if (m_hiddenNext) return;
    g_bPauseBeforeMenu = m_bPaused;
    m_bPaused = true;
    ShowPaused();
}

void CMainFrame::OnResumeSlideShow(wxCommandEvent&) {
    if (m_hiddenNext) return;
    m_bPaused = g_bPauseBeforeMenu != 0;
    if (!m_bPaused) RestartInterval();
    ShowPaused();
}

void CMainFrame::OnScanStatus(const wxString& text) {
    if (!m_wndStatusBar || IsBeingDeleted()) return;
    m_wndStatusBar->SetStatusText(wxString::Format(res::kScanStatusFormat, text), CInfoStatusBar::kMessagePane);
    m_wndStatusBar->Update();
}
