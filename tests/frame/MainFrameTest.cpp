// The main frame on a real X server: toolbar order and texts, the slide-show switch, the
// collection controls, and the information panes fed by a real loader.
#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/modalhook.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/slider.h>
#include <wx/textctrl.h>
#include <wx/toolbar.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <vector>

#include "collections/CollectionStore.h"
#include "desktop/Wallpaper.h"
#include "document/ImageLoader.h"
#include "document/RecentFileList.h"
#include "document/VantoscopeDoc.h"
#include "frame/BitmapButton.h"
#include "frame/CollectionNameBox.h"
#include "frame/ImageInfo.h"
#include "frame/InfoStatusBar.h"
#include "frame/IntervalSlider.h"
#include "frame/MainFrame.h"
#include "platform/ExecutablePath.h"
#include "platform/ProfileStore.h"
#include "platform/XdgPaths.h"
#include "resources/Artwork.h"
#include "resources/ResourceIds.h"
#include "slideshow/SlidePacing.h"
#include "support/ScreenGrab.h"
#include "support/OversizeFiles.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"
#include "view/ImageView.h"
#include "view/ThumbnailGrid.h"

namespace {

constexpr int kSep = wxID_SEPARATOR;

// Lets GTK map, lay out and paint what the test changed.
void Settle() {
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

using picobject::test::WritePicture;

class MainFrameTest : public testing::Test {
protected:
    void SetUp() override {
        m_created = std::chrono::steady_clock::now();
        m_frame = new CMainFrame(m_profile, collections::StoreFoldersUnder(m_folder.path()));
        m_document = std::make_unique<CVantoscopeDoc>(m_profile, m_recentFiles);
        ASSERT_TRUE(m_frame->Create(m_document.get()));
        m_frame->Show();
        Settle();
    }
    void TearDown() override {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    std::vector<int> ToolIds() const {
        std::vector<int> ids;
        wxToolBar* bar = m_frame->m_wndToolBar;
        for (size_t i = 0; i < bar->GetToolsCount(); ++i)
            ids.push_back(bar->GetToolByPos(static_cast<int>(i))->GetId());
        return ids;
    }

    // Loads a file through the view's own loader, as an open does, and takes the picture in.
    void Load(const std::string& path) {
        CImageLoader& loader = *m_frame->GetActiveView()->m_pLoader;
        std::atomic<bool> done{false};
        loader.RequestLoad(path, [&done](const CImageLoader::PassResult&) { done = true; });
        for (int i = 0; i < 500 && !done; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
        ASSERT_TRUE(done) << path;
        loader.AdoptLoaded();
    }

    // Lets the event loop run until the view shows a picture of that width.
    bool ShownWidthBecomes(int width) {
        for (int i = 0; i < 300; ++i) {
            wxYield();
            if (GetWidth(m_frame->GetActiveView()->m_pLoader->m_hImage) == width) return true;
            wxMilliSleep(10);
        }
        return false;
    }

    // True when the type pane shows, in a screenshot of the X server, a pixel of the colour.
    bool TypePaneShows(const wxColour& colour) {
        m_frame->m_wndStatusBar->Update();
        Settle();
        wxRect pane;
        if (!m_frame->m_wndStatusBar->GetFieldRect(CInfoStatusBar::kTypePane, pane)) return false;
        pane.SetPosition(m_frame->m_wndStatusBar->ClientToScreen(pane.GetPosition()));
        const wxImage image = GrabScreen(pane, m_folder / "screen.png");
        if (!image.IsOk()) return false;
        for (int y = 0; y < image.GetHeight(); ++y)
            for (int x = 0; x < image.GetWidth(); ++x)
                if (image.GetRed(x, y) == colour.Red() && image.GetGreen(x, y) == colour.Green() &&
                    image.GetBlue(x, y) == colour.Blue())
                    return true;
        return false;
    }

    // Whether the command's update check enables it, as the menu and toolbar ask.
    bool Enabled(int id) {
        wxUpdateUIEvent event(id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
        return event.GetSetEnabled() && event.GetEnabled();
    }

    TempFolder m_folder;
    platform::ProfileStore m_profile{m_folder / "Kalidrome.ini"};
    document::RecentFileList m_recentFiles{4};
    CMainFrame* m_frame = nullptr;
    std::chrono::steady_clock::time_point m_created;
    std::unique_ptr<CVantoscopeDoc> m_document;
};

TEST_F(MainFrameTest, StartsWithoutTheSlideShowControls) {
    const std::vector<int> expected = {res::ID_FILE_OPEN,       res::ID_FILE_SAVE, kSep,
                                       res::ID_BACK_IMAGE,      res::ID_FORWARD_IMAGE,
                                       res::ID_COLLECTION_SLOT, kSep,              res::ID_SCAN_AND_PLAY,
                                       res::ID_INTERVAL_SLOT,   kSep,              res::ID_APP_ABOUT,
                                       res::ID_BANNER_SLOT};
    EXPECT_EQ(ToolIds(), expected);
    EXPECT_FALSE(m_frame->m_wndInterval->IsShown());
    EXPECT_EQ(m_frame->m_wndInterval->GetInterval(), 2);
    EXPECT_EQ(m_frame->m_wndInterval->GetMin(), 1);
    EXPECT_EQ(m_frame->m_wndInterval->GetMax(), 10);
    EXPECT_FALSE(m_frame->m_bPaused);
    // The tick timer runs from the start, show or not: the count is no more than the ticks since.
    const auto elapsed = std::chrono::steady_clock::now() - m_created;
    EXPECT_LE(m_frame->m_fSlideTicks, static_cast<float>(elapsed / std::chrono::milliseconds(slideshow::kSlideTickMs)));

    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "Favourites");
    EXPECT_TRUE(m_frame->m_editCollectionName->IsShown());
    EXPECT_FALSE(m_frame->m_editCollectionName->IsEditable());
    ASSERT_EQ(m_frame->m_collectionPaths.size(), 1u);
    EXPECT_EQ(m_frame->m_nCollection, 0);

    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(0), "Ready");
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(1), " ");
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(2), " ");
    EXPECT_EQ(m_frame->m_wndStatusBar->GetGlyph(), CInfoStatusBar::kNoGlyph);
}

TEST_F(MainFrameTest, ButtonsCarryPromptAndTooltip) {
    struct Text {
        int id;
        const char* prompt;
        const char* tooltip;
    };
    const Text texts[] = {
        {res::ID_FILE_OPEN, "Open an existing document", "Open"},
        {res::ID_FILE_SAVE, "Save the active document", "Save"},
        {res::ID_BACK_IMAGE, "Back image", "Back"},
        {res::ID_FORWARD_IMAGE, "Forward image", "Forward"},
        {res::ID_SCAN_AND_PLAY, "Scan and play choosed folder and subfolders", "Scan and play"},
        {res::ID_NEXT_IMAGE, "Find next image", "Next"},
        {res::ID_PAUSE_SLIDESHOW, "Pause slide show", "Pause"},
        {res::ID_APP_ABOUT, "About Kalidrome", "About"},
    };
    m_frame->SetSlideShowMode(true);
    for (const Text& t : texts) {
        SCOPED_TRACE(t.tooltip);
        EXPECT_EQ(m_frame->m_wndToolBar->GetToolLongHelp(t.id), t.prompt);
        EXPECT_EQ(m_frame->m_wndToolBar->GetToolShortHelp(t.id), t.tooltip);
        EXPECT_TRUE(m_frame->m_wndToolBar->FindById(t.id)->GetNormalBitmap().IsOk());
    }
    EXPECT_TRUE(m_frame->m_wndToolBar->FindById(res::ID_PAUSE_SLIDESHOW)->CanBeToggled());
}

TEST_F(MainFrameTest, SlideShowModeShowsNextPauseAndSliderAndKeepsTheCollectionControls) {
    const wxPoint collection = m_frame->m_btnCollection->GetScreenPosition();
    const wxPoint choose = m_frame->m_btnChoose->GetScreenPosition();
    m_frame->m_bPaused = true;

    m_frame->SetSlideShowMode(true);
    Settle();
    const std::vector<int> expected = {res::ID_FILE_OPEN,       res::ID_FILE_SAVE,  kSep,
                                       res::ID_BACK_IMAGE,      res::ID_FORWARD_IMAGE,
                                       res::ID_COLLECTION_SLOT, kSep,               res::ID_SCAN_AND_PLAY,
                                       res::ID_NEXT_IMAGE,      res::ID_PAUSE_SLIDESHOW,
                                       res::ID_INTERVAL_SLOT,   kSep,               res::ID_APP_ABOUT,
                                       res::ID_BANNER_SLOT};
    EXPECT_EQ(ToolIds(), expected);
    EXPECT_FALSE(m_frame->m_bPaused);
    EXPECT_TRUE(m_frame->m_wndInterval->IsShownOnScreen());
    EXPECT_EQ(m_frame->m_wndInterval->GetSize().GetWidth(), 150);
    EXPECT_EQ(m_frame->m_wndInterval->GetInterval(), 2);
    // Between "Scan and play" and About on screen, left to right.
    const wxRect slider = m_frame->m_wndInterval->GetScreenRect();
    EXPECT_GT(slider.x, choose.x);
    EXPECT_EQ(m_frame->m_btnCollection->GetScreenPosition(), collection);
    EXPECT_EQ(m_frame->m_btnChoose->GetScreenPosition(), choose);

    m_frame->SetSlideShowMode(false);
    Settle();
    EXPECT_EQ(m_frame->m_wndToolBar->GetToolPos(res::ID_NEXT_IMAGE), wxNOT_FOUND);
    EXPECT_EQ(m_frame->m_wndToolBar->GetToolPos(res::ID_PAUSE_SLIDESHOW), wxNOT_FOUND);
    EXPECT_FALSE(m_frame->m_wndInterval->IsShown());
    EXPECT_EQ(m_frame->m_btnCollection->GetScreenPosition(), collection);
}

TEST_F(MainFrameTest, AShowStoppedWhilePausedComesBackUnchecked) {
    m_frame->SetSlideShowMode(true);
    m_frame->m_wndInterval->SetValue(7);
    m_frame->m_wndToolBar->ToggleTool(res::ID_PAUSE_SLIDESHOW, true);
    m_frame->m_bPaused = true;

    m_frame->SetSlideShowMode(false);
    m_frame->SetSlideShowMode(true);
    EXPECT_FALSE(m_frame->m_wndToolBar->GetToolState(res::ID_PAUSE_SLIDESHOW));
    EXPECT_FALSE(m_frame->m_bPaused);
    EXPECT_EQ(m_frame->m_wndInterval->GetInterval(), 7);  // the slider keeps its position
    // Switching twice the same way changes nothing.
    m_frame->SetSlideShowMode(true);
    EXPECT_EQ(m_frame->m_wndToolBar->GetToolsCount(), 14u);
    m_frame->SetSlideShowMode(false);
    m_frame->SetSlideShowMode(false);
    EXPECT_EQ(m_frame->m_wndToolBar->GetToolsCount(), 12u);
}

TEST_F(MainFrameTest, CollectionControlsLieOnTheToolBar) {
    CBitmapButton* collection = m_frame->m_btnCollection;
    EXPECT_EQ(collection->GetSize(), wxSize(128, 22));
    EXPECT_EQ(m_frame->m_btnChoose->GetSize(), wxSize(16, 22));
    EXPECT_EQ(m_frame->m_btnChoose->GetScreenPosition(),
              collection->GetScreenPosition() + wxPoint(collection->GetSize().GetWidth(), 0));
    EXPECT_EQ(m_frame->m_editCollectionName->GetParent(), collection);
    EXPECT_EQ(m_frame->m_editCollectionName->GetRect(), wxRect(23, 4, 103, 14));
    EXPECT_EQ(collection->GetId(), res::ID_ADD_TO_COLLECTION);
    EXPECT_EQ(m_frame->m_btnChoose->GetId(), res::ID_CHOOSE_COLLECTION);
    EXPECT_TRUE(collection->IsShownOnScreen());
    EXPECT_TRUE(m_frame->m_btnChoose->IsShownOnScreen());
    // The slot lies between Forward and the separator before "Scan and play".
    EXPECT_EQ(m_frame->m_wndToolBar->GetToolPos(res::ID_COLLECTION_SLOT),
              m_frame->m_wndToolBar->GetToolPos(res::ID_FORWARD_IMAGE) + 1);
}

TEST_F(MainFrameTest, ChosenCollectionShowsTheFolderNameOrNothing) {
    m_frame->m_collectionPaths.push_back(m_folder / "Collection/Trip.2020");
    m_frame->m_nCollection = 1;
    m_frame->ShowChosenCollection();
    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "Trip.2020");
    m_frame->m_nCollection = 2;  // past the end of a rebuilt list
    m_frame->ShowChosenCollection();
    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "");
    m_frame->m_nCollection = -1;
    m_frame->ShowChosenCollection();
    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "");
}

// One line per entry, submenus indented below theirs: "label >", "---", "label".
void DescribeMenu(const wxMenu& menu, int depth, std::vector<std::string>& lines) {
    for (const wxMenuItem* item : menu.GetMenuItems()) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        if (item->IsSeparator()) {
            lines.push_back(indent + "---");
        } else if (item->GetSubMenu()) {
            lines.push_back(indent + item->GetItemLabelText().utf8_string() + " >");
            DescribeMenu(*item->GetSubMenu(), depth + 1, lines);
        } else {
            lines.push_back(indent + item->GetItemLabelText().utf8_string());
        }
    }
}

std::vector<std::string> DescribeMenu(const wxMenu& menu) {
    std::vector<std::string> lines;
    DescribeMenu(menu, 0, lines);
    return lines;
}

// GTK measures a menu before it tells the program that it opens: the Services entries are there
// from the start and follow the root folder while the menu is closed; an opening fills only the
// submenus anew and leaves its own entries, the very same, where they are.
TEST_F(MainFrameTest, TheServicesMenuIsListedBeforeItOpens) {
    const collections::StoreFolders folders = collections::StoreFoldersUnder(m_folder.path());
    wxMenu* services = m_frame->GetMenuBar()->GetMenu(2);
    auto open = [&](wxEventType type) {
        wxMenuEvent event(type, 0, services);
        m_frame->ProcessWindowEvent(event);
    };
    EXPECT_EQ(DescribeMenu(*services), (std::vector<std::string>{"Formats", "Collection wizard", "---"}));

    std::filesystem::create_directories(folders.favourites);
    std::filesystem::create_directories(folders.history);
    ASSERT_TRUE(collections::AddToCollection(folders.favourites, "/pics/a.jpg"));
    wxTheApp->ProcessIdle();
    const std::vector<std::string> listed = {
        "Formats", "Collection wizard", "---", "Collection >", "  Create new collection",
        "  Organize collection folder", "  ---", "  Favourites >", "    /pics/a.jpg", "Scan and play history >",
        "  Start scan and play", "  Organize scan folder", "  ---", "  Collections >", "    Favourites", "  ---"};
    EXPECT_EQ(DescribeMenu(*services), listed);

    std::vector<const wxMenuItem*> entries;
    for (const wxMenuItem* item : services->GetMenuItems()) entries.push_back(item);
    ASSERT_TRUE(collections::AddToCollection(folders.favourites, "/pics/b.gif"));
    ASSERT_TRUE(collections::AddToScanHistory(folders.history, "/pics/Trip"));
    std::filesystem::create_directory(folders.collections + "/Trips");
    open(wxEVT_MENU_OPEN);
    std::vector<const wxMenuItem*> entriesAfter;
    for (const wxMenuItem* item : services->GetMenuItems()) entriesAfter.push_back(item);
    EXPECT_EQ(entriesAfter, entries);
    EXPECT_EQ(DescribeMenu(*services),
              (std::vector<std::string>{"Formats", "Collection wizard", "---", "Collection >", "  Create new collection",
                                        "  Organize collection folder", "  ---", "  Favourites >", "    /pics/a.jpg",
                                        "    /pics/b.gif", "  Trips >", "Scan and play history >",
                                        "  Start scan and play", "  Organize scan folder", "  ---", "  Collections >",
                                        "    Favourites", "    Trips", "  ---", "  /pics/Trip"}));
    EXPECT_EQ(m_frame->m_imagePaths, (std::vector<std::string>{"/pics/a.jpg", "/pics/b.gif"}));
    EXPECT_EQ(m_frame->m_scanPaths,
              (std::vector<std::string>{"/pics/Trip", folders.favourites, folders.collections + "/Trips"}));

    // While the menu is open its entries stay, whatever the root does; closed, they follow it.
    std::filesystem::create_directory(m_folder / "Extra.old");
    wxTheApp->ProcessIdle();
    EXPECT_EQ(DescribeMenu(*services).at(3), "Collection >");
    EXPECT_EQ(DescribeMenu(*services).size(), 20u);
    open(wxEVT_MENU_CLOSE);
    wxTheApp->ProcessIdle();
    const std::vector<std::string> withExtra = DescribeMenu(*services);
    ASSERT_EQ(withExtra.size(), 21u);
    EXPECT_EQ(withExtra[11], "Extra >");

    // A root that changed at the very moment of the opening is listed all the same.
    std::filesystem::remove(m_folder / "Extra.old");
    open(wxEVT_MENU_OPEN);
    EXPECT_EQ(DescribeMenu(*services).size(), 20u);
    open(wxEVT_MENU_CLOSE);
}

// The chosen collection's folder gone (the wizard moved its last picture out, the user removed
// it): Favourites is chosen, after the wizard or at the click on "Collection", and the message
// pane says why nothing was added, as it does when no picture is shown.
TEST_F(MainFrameTest, AChosenCollectionThatIsGoneGivesWayToFavourites) {
    const collections::StoreFolders folders = collections::StoreFoldersUnder(m_folder.path());
    std::filesystem::create_directories(folders.favourites);
    const std::string trips = folders.collections + "/Trips";
    std::filesystem::create_directories(trips);
    m_frame->m_collectionPaths = {folders.favourites, trips};
    m_frame->m_nCollection = 1;
    m_frame->ShowChosenCollection();
    ASSERT_EQ(m_frame->m_editCollectionName->GetValue(), "Trips");
    auto clickCollection = [this] {
        wxCommandEvent click(wxEVT_BUTTON, res::ID_ADD_TO_COLLECTION);
        click.SetEventObject(m_frame->m_btnCollection);
        m_frame->ProcessWindowEvent(click);
        return m_frame->m_wndStatusBar->GetStatusText(CInfoStatusBar::kMessagePane);
    };
    std::filesystem::remove(trips);
    EXPECT_EQ(clickCollection(), "Not added to Trips: the collection is gone; Favourites is chosen now");
    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "Favourites");
    EXPECT_EQ(clickCollection(), "Not added to Favourites: no picture is shown");

    // The wizard's move takes the chosen collection away with its last picture.
    class MoveOut : public wxModalDialogHook {
    public:
        explicit MoveOut(std::string folder) : m_folder(std::move(folder)) { Register(); }

    private:
        int Enter(wxDialog*) override {
            std::filesystem::remove(m_folder);
            return wxID_CANCEL;
        }
        std::string m_folder;
    };
    std::filesystem::create_directories(trips);
    m_frame->m_collectionPaths = {folders.favourites, trips};
    m_frame->m_nCollection = 1;
    m_frame->ShowChosenCollection();
    {
        MoveOut wizard(trips);
        wxCommandEvent command(wxEVT_MENU, res::ID_COLLECTION_WIZARD);
        m_frame->ProcessWindowEvent(command);
    }
    EXPECT_FALSE(std::filesystem::exists(trips));
    EXPECT_EQ(m_frame->m_editCollectionName->GetValue(), "Favourites");
    EXPECT_TRUE(std::filesystem::is_empty(folders.favourites));

    const std::string picture = WritePicture(m_folder / "cat.bmp", 4, 3);
    Load(picture);
    std::filesystem::create_directories(trips);
    m_frame->m_collectionPaths = {folders.favourites, trips};
    m_frame->m_nCollection = 1;
    m_frame->m_wndStatusBar->SetStatusText("Ready", CInfoStatusBar::kMessagePane);
    EXPECT_EQ(clickCollection(), "Ready");
    EXPECT_TRUE(std::filesystem::exists(trips + "/cat.bmp.lnk"));
    // The entry's name taken by a folder: the system's reason is shown.
    std::filesystem::remove(trips + "/cat.bmp.lnk");
    std::filesystem::create_directory(trips + "/cat.bmp.lnk");
    const wxString refused = clickCollection();
    EXPECT_TRUE(refused.StartsWith("Not added to Trips: ")) << refused;
    EXPECT_GT(refused.length(), wxString("Not added to Trips: ").length());
}

TEST_F(MainFrameTest, ClickingAButtonSendsItsCommand) {
    std::vector<int> commands;
    m_frame->Bind(wxEVT_BUTTON, [&commands](wxCommandEvent& event) { commands.push_back(event.GetId()); });
    for (CBitmapButton* button : {m_frame->m_btnCollection, m_frame->m_btnChoose}) {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_SPACE;
        key.SetEventObject(button);
        button->ProcessWindowEvent(key);
    }
    EXPECT_EQ(commands, (std::vector<int>{res::ID_ADD_TO_COLLECTION, res::ID_CHOOSE_COLLECTION}));
}

TEST_F(MainFrameTest, InformationPanesFollowTheLoader) {
    CInfoStatusBar* bar = m_frame->m_wndStatusBar;
    CImageView* view = m_frame->GetActiveView();
    const wxColour bmpBand(47, 111, 208);  // the BMP glyph's colour
    EXPECT_FALSE(TypePaneShows(bmpBand));

    WritePicture(m_folder / "cat.bmp", 4, 3);
    Load(m_folder / "cat.bmp");
    m_frame->UpdateImageInfo(view);
    EXPECT_EQ(bar->GetGlyph(), 0);
    EXPECT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), "BMP 4:3  24 Bpp");
    EXPECT_TRUE(TypePaneShows(bmpBand));

    // The type is the file's own, whatever its name says: a JPEG named cat.jpeg or README, a BMP
    // in a folder named A.TIFF.
    WritePicture(m_folder / "six.bmp", 6, 5);
    PicHandle jpeg = InitImageObject((m_folder / "six.bmp").c_str(), nullptr, 0, 0);
    ASSERT_TRUE(Save(jpeg, (m_folder / "six.jpg").c_str(), 0));
    DeleteImageObject(jpeg);
    std::filesystem::copy_file(m_folder / "six.jpg", m_folder / "cat.jpeg");
    std::filesystem::copy_file(m_folder / "six.jpg", m_folder / "README");
    std::filesystem::create_directory(m_folder / "A.TIFF");
    WritePicture(m_folder / "A.TIFF/X.BMP", 3, 2);
    const struct {
        const char* name;
        int glyph;
        const char* text;
    } named[] = {
        {"cat.jpeg", 2, "JPG 6:5  24 Bpp"},
        {"README", 2, "JPG 6:5  24 Bpp"},
        {"A.TIFF/X.BMP", 0, "BMP 3:2  24 Bpp"},
    };
    for (const auto& n : named) {
        SCOPED_TRACE(n.name);
        Load(m_folder / n.name);
        m_frame->UpdateImageInfo(view);
        EXPECT_EQ(bar->GetGlyph(), n.glyph);
        EXPECT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), n.text);
    }

    std::ofstream(m_folder / "broken.jpg") << "not a picture";
    Load(m_folder / "broken.jpg");
    m_frame->UpdateImageInfo(view);
    EXPECT_EQ(bar->GetGlyph(), frame::kGlyphError);
    EXPECT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), "Error loading image");
    EXPECT_FALSE(TypePaneShows(bmpBand));
    EXPECT_TRUE(TypePaneShows(wxColour(208, 48, 48)));  // the failed-load glyph

    m_frame->UpdateImageInfo(nullptr);  // no view: nothing happens
    EXPECT_EQ(bar->GetGlyph(), frame::kGlyphError);
}

// Fitted, a 4000 x 3000 JPEG shows first as a quick look at a reduced scale; the panel never
// gives the quick look's size, and ends with the picture's own.
TEST_F(MainFrameTest, APictureShownFirstAsAQuickLookEndsInFull) {
    WritePicture(m_folder / "large.jpg", 4000, 3000);
    CImageView* view = m_frame->GetActiveView();
    view->m_bFitToWindow = 1;
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(m_folder / "large.jpg")));
    CInfoStatusBar* bar = m_frame->m_wndStatusBar;
    bool sawQuickLook = false;
    for (int i = 0; i < 500; ++i) {
        wxYield();
        const int width = GetWidth(view->m_pLoader->m_hImage);
        sawQuickLook |= width > 0 && width < 4000;
        m_frame->UpdateImageInfo(view);
        const wxString text = bar->GetStatusText(CInfoStatusBar::kInfoPane);
        EXPECT_TRUE(text == " " || text == "JPG 4000:3000  24 Bpp") << text;
        if (width == 4000 && !view->m_pLoader->m_bLoading) break;
        wxMilliSleep(5);
    }
    EXPECT_TRUE(sawQuickLook);
    EXPECT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), "JPG 4000:3000  24 Bpp");
    EXPECT_EQ(GetHeight(view->m_pLoader->m_hImage), 3000);
}

TEST_F(MainFrameTest, InfoPaneHoldsALargePictureText) {
    wxRect pane;
    ASSERT_TRUE(m_frame->m_wndStatusBar->GetFieldRect(CInfoStatusBar::kInfoPane, pane));
    EXPECT_GE(pane.width, 120);
    // The size grip takes the right end of the last pane.
    const int grip = m_frame->m_wndStatusBar->GetSize().GetHeight();
    EXPECT_GE(pane.width - grip, m_frame->m_wndStatusBar->GetTextExtent("JPG 4000:3000  24 Bpp").GetWidth());
}


// The information pane shows its whole text, as the screen reads, at any window width: it is as
// wide as the bar's font needs.
TEST_F(MainFrameTest, TheInformationPaneShowsItsWholeText) {
    CImageView* view = m_frame->GetActiveView();
    CInfoStatusBar* bar = m_frame->m_wndStatusBar;
    WritePicture(m_folder / "wide.bmp", 2000, 1500);
    ASSERT_TRUE(picobject::test::WriteBmpHeader(m_folder / "huge.bmp", 30000, 30000));
    // Half-transparent red: the file's own type and the depth its alpha needs.
    ASSERT_EQ(std::system(("convert -size 96x64 'xc:#ff000080' -define png:color-type=6 '" +
                           (m_folder / "alpha.png") + "'")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("cwebp -quiet -lossless '" + (m_folder / "alpha.png") + "' -o '" + (m_folder / "alpha.webp") +
                           "'")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("avifenc -s 10 '" + (m_folder / "alpha.png") + "' '" + (m_folder / "alpha.avif") + "' >/dev/null")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("convert -size 96x64 xc:navy 'PNG24:" + (m_folder / "navy.png") + "' && heif-enc -q 90 -o '" +
                           (m_folder / "navy.heic") + "' '" + (m_folder / "navy.png") + "' >/dev/null 2>&1")
                              .c_str()),
              0);
    ASSERT_EQ(std::system(("cjxl --quiet -d 0 '" + (m_folder / "alpha.png") + "' '" + (m_folder / "alpha.jxl") + "'")
                              .c_str()),
              0);
    std::ofstream(m_folder / "drawing.svg")
        << R"(<svg xmlns="http://www.w3.org/2000/svg" width="48" height="32"><rect width="9" height="9"/></svg>)";
    const struct {
        const char* file;
        const char* text;
    } shown[] = {{"wide.bmp", "BMP 2000:1500  24 Bpp"},
                 {"alpha.png", "PNG 96:64  32 Bpp"},
                 {"alpha.webp", "WEBP 96:64  32 Bpp"},
                 {"alpha.avif", "AVIF 96:64  32 Bpp"},
                 {"navy.heic", "HEIC 96:64  24 Bpp"},
                 {"alpha.jxl", "JXL 96:64  32 Bpp"},
                 {"drawing.svg", "SVG 48:32  32 Bpp"},
                 {"huge.bmp", "Error loading image"}};
    for (const auto& picture : shown) {
        Load(m_folder / picture.file);
        for (const int width : {640, 798, 1260}) {
            m_frame->SetSize(width, 575);
            m_frame->UpdateImageInfo(view);
            ASSERT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), picture.text);
            Settle();
            wxRect pane;
            ASSERT_TRUE(bar->GetFieldRect(CInfoStatusBar::kInfoPane, pane));
            pane.SetPosition(bar->ClientToScreen(pane.GetPosition()));
            // OCR may read the two spaces before the depth as one.
            wxString read = wxString::FromUTF8(ReadScreenText(pane, m_folder / "info.png"));
            read.Replace("  ", " ");
            wxString whole = picture.text;
            whole.Replace("  ", " ");
            EXPECT_TRUE(read.Contains(whole)) << width << " px: reads \"" << read << "\"";
        }
    }
}

// A failed load says why in the wide first pane; a message about a picture (a failed load, a
// wallpaper that could not be made) goes when another picture is shown or the command works.
TEST_F(MainFrameTest, TheFirstPaneSaysWhyAndForgetsWithThePicture) {
    CImageView* view = m_frame->GetActiveView();
    CInfoStatusBar* bar = m_frame->m_wndStatusBar;
    auto firstPane = [bar] { return bar->GetStatusText(CInfoStatusBar::kMessagePane); };
    ASSERT_TRUE(picobject::test::WriteBmpHeader(m_folder / "huge.bmp", 30000, 30000));
    WritePicture(m_folder / "small.bmp", 40, 30);

    Load(m_folder / "huge.bmp");
    m_frame->UpdateImageInfo(view);
    const wxString why = wxString::FromUTF8(view->m_pLoader->Error());
    ASSERT_TRUE(why.StartsWith("Error loading image: ")) << why;
    EXPECT_EQ(firstPane(), why);
    EXPECT_EQ(bar->GetStatusText(CInfoStatusBar::kInfoPane), "Error loading image");
    Settle();
    wxRect pane;
    ASSERT_TRUE(bar->GetFieldRect(CInfoStatusBar::kMessagePane, pane));
    pane.SetPosition(bar->ClientToScreen(pane.GetPosition()));
    const std::string read = ReadScreenText(pane, m_folder / "first.png");
    const std::string reason = why.utf8_string().substr(why.utf8_string().rfind(' ') + 1);
    EXPECT_NE(read.find(reason), std::string::npos) << "the reason's last word, " << reason << ", on screen: " << read;

    m_frame->OnOpenLoadingFile(m_folder / "small.bmp", m_folder.path());
    ASSERT_TRUE(ShownWidthBecomes(40));
    m_frame->UpdateImageInfo(view);
    EXPECT_EQ(firstPane(), "Ready") << "the next picture takes the failure away";

    // The wallpaper cannot be made while a file stands where its folder goes.
    const std::filesystem::path wallpapers =
        desktop::WallpaperFolder(platform::DataHome(), platform::BaseNameWithoutExtension(platform::ExecutablePath()));
    std::filesystem::create_directories(wallpapers.parent_path());
    std::ofstream(wallpapers) << "in the way";
    auto wallpaper = [this] {
        wxCommandEvent event(wxEVT_MENU, res::ID_DISPLAY_CENTER);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    };
    wallpaper();
    const wxString failed = firstPane();
    EXPECT_NE(failed, "Ready");
    m_frame->UpdateImageInfo(view);
    EXPECT_EQ(firstPane(), failed) << "stays while the picture does";
    std::filesystem::remove(wallpapers);
    wallpaper();
    EXPECT_EQ(firstPane(), "Ready") << "a wallpaper that works takes the failure away";

    wallpaper();
    std::filesystem::create_directories(wallpapers.parent_path());
    std::filesystem::remove_all(wallpapers);
    std::ofstream(wallpapers) << "in the way";
    wallpaper();
    EXPECT_NE(firstPane(), "Ready");
    m_frame->OnOpenLoadingFile(m_folder / "huge.bmp", m_folder.path());
    m_frame->OnOpenLoadingFile(m_folder / "small.bmp", m_folder.path());
    for (int i = 0; i < 100 && firstPane() != "Ready"; ++i) {
        Settle();
        m_frame->UpdateImageInfo(view);
    }
    EXPECT_EQ(firstPane(), "Ready") << "other pictures take it away";
}

// The bars' looks are asked of the theme once, and again when the theme changes: a bar made
// after the change and the window's own look the same as a new one's.
TEST_F(MainFrameTest, TheBarsLookFollowsAThemeChange) {
    CInfoStatusBar* bar = m_frame->m_wndStatusBar;
    const auto theme = [](const char* name) {
        g_object_set(gtk_settings_get_default(), "gtk-theme-name", name, nullptr);
        Settle();
    };
    theme("Adwaita");
    const wxColour before = bar->GetBackgroundColour();
    theme("HighContrastInverse");
    wxStatusBar fresh(m_frame, wxID_ANY);
    const wxColour after = fresh.GetBackgroundColour();
    EXPECT_NE(after, before) << "the themes differ";
    EXPECT_EQ(bar->GetBackgroundColour(), after);
    EXPECT_EQ(bar->GetForegroundColour(), fresh.GetForegroundColour());
    auto* window = new wxFrame(nullptr, wxID_ANY, "");
    EXPECT_EQ(m_frame->GetBackgroundColour(), window->GetBackgroundColour());
    window->Destroy();
    theme("Adwaita");
    EXPECT_EQ(bar->GetBackgroundColour(), before);
}

// Commands reach the document through the frame: Back and Forward walk what was opened, the
// document keeps the title of the file opened last.
TEST_F(MainFrameTest, BackAndForwardWalkTheOpenedFiles) {
    const std::string names[] = {"a.bmp", "b.bmp", "c.bmp"};
    for (int i = 0; i < 3; ++i) {
        const std::string path = m_folder / names[i];
        WritePicture(path, 10 * (i + 1), 5);
        ASSERT_TRUE(m_document->OnOpenDocument(wxString::FromUTF8(path)));
        m_document->SetPathName(wxString::FromUTF8(path));
        ASSERT_TRUE(ShownWidthBecomes(10 * (i + 1))) << names[i];
    }
    auto command = [this](int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    };
    auto enabled = [this](int id) { return Enabled(id); };
    EXPECT_TRUE(enabled(res::ID_BACK_IMAGE));
    EXPECT_FALSE(enabled(res::ID_FORWARD_IMAGE));

    command(res::ID_BACK_IMAGE);
    EXPECT_TRUE(ShownWidthBecomes(20));
    command(res::ID_BACK_IMAGE);
    EXPECT_TRUE(ShownWidthBecomes(10));
    EXPECT_FALSE(enabled(res::ID_BACK_IMAGE)) << "the oldest entry";
    EXPECT_TRUE(enabled(res::ID_FORWARD_IMAGE));
    command(res::ID_FORWARD_IMAGE);
    EXPECT_TRUE(ShownWidthBecomes(20));
    EXPECT_EQ(m_frame->GetActiveView()->m_pLoader->Path(), m_folder / "b.bmp");
    EXPECT_EQ(m_document->GetTitle(), "c.bmp");
    EXPECT_EQ(m_frame->GetTitle(), "c.bmp - Kalidrome");
}

// Back and Forward as the user meets them: pictures that arrive by a hand-off or by the folder
// keys make Back look enabled (its arrow in its own colour, not dimmed) and real clicks on the
// toolbar walk back and forth.
class HistoryButtonsTest : public MainFrameTest, public testing::WithParamInterface<bool> {
protected:
    // The Back and Forward arrows drawn in their own colour, left to right, on the screen. GTK dims
    // a disabled tool's picture, so only the enabled ones show.
    std::vector<wxRect> ArrowsShown() {
        wxTheApp->ProcessIdle();  // the toolbar's update checks run when the window is idle
        Settle();
        wxToolBar* bar = m_frame->m_wndToolBar;
        const wxRect area(bar->ClientToScreen(wxPoint(0, 0)), bar->GetClientSize());
        const wxImage image = GrabScreen(area, m_folder / "toolbar.png");
        std::vector<wxRect> arrows;
        int lastColumn = -100;
        for (int x = 0; x < image.GetWidth(); ++x)
            for (int y = 0; y < image.GetHeight(); ++y) {
                if (image.GetRed(x, y) != res::kHistoryArrowColour.Red() ||
                    image.GetGreen(x, y) != res::kHistoryArrowColour.Green() ||
                    image.GetBlue(x, y) != res::kHistoryArrowColour.Blue())
                    continue;
                const wxRect pixel(area.x + x, area.y + y, 1, 1);
                if (x - lastColumn > 3)
                    arrows.push_back(pixel);
                else
                    arrows.back().Union(pixel);
                lastColumn = x;
            }
        return arrows;
    }
    void Click(const wxRect& arrow) {
        wxUIActionSimulator input;
        input.MouseMove(arrow.GetPosition() + wxPoint(arrow.width / 2, arrow.height / 2));
        Settle();
        input.MouseClick();
        Settle();
    }
    // The next picture of the folder, as the Right key brings it.
    void PressRight() {
        wxKeyEvent key(wxEVT_KEY_DOWN);
        key.m_keyCode = WXK_RIGHT;
        key.SetEventObject(m_frame->GetActiveView());
        m_frame->GetActiveView()->GetEventHandler()->ProcessEvent(key);
    }
};

TEST_P(HistoryButtonsTest, PicturesThatArriveLaterMakeBackWork) {
    const bool byHandOff = GetParam();
    const std::string names[] = {"apple.bmp", "berry.bmp", "cherry.bmp"};
    for (int i = 0; i < 3; ++i) WritePicture(m_folder / names[i], 10 * (i + 1), 5);
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(m_folder / names[0])));
    ASSERT_TRUE(ShownWidthBecomes(10));
    EXPECT_TRUE(ArrowsShown().empty()) << "one picture: Back and Forward both disabled";
    for (int i = 1; i < 3; ++i) {
        if (byHandOff)
            m_frame->OnOpenLoadingFile(m_folder / names[i], m_folder.path());
        else
            PressRight();
        ASSERT_TRUE(ShownWidthBecomes(10 * (i + 1))) << names[i];
    }
    std::vector<wxRect> arrows = ArrowsShown();
    ASSERT_EQ(arrows.size(), 1u) << "Back enabled, Forward not";
    const wxRect back = arrows[0];

    Click(back);
    EXPECT_TRUE(ShownWidthBecomes(20)) << "berry";
    arrows = ArrowsShown();
    ASSERT_EQ(arrows.size(), 2u) << "both enabled in the middle";
    EXPECT_EQ(arrows[0], back);
    const wxRect forward = arrows[1];
    Click(back);
    EXPECT_TRUE(ShownWidthBecomes(10)) << "apple";
    arrows = ArrowsShown();
    ASSERT_EQ(arrows.size(), 1u) << "the oldest picture: Back disabled";
    EXPECT_EQ(arrows[0], forward);

    Click(forward);
    EXPECT_TRUE(ShownWidthBecomes(20)) << "berry again";
    Click(forward);
    EXPECT_TRUE(ShownWidthBecomes(30)) << "cherry again";
    arrows = ArrowsShown();
    ASSERT_EQ(arrows.size(), 1u) << "the newest picture: Forward disabled";
    EXPECT_EQ(arrows[0], back);
}

INSTANTIATE_TEST_SUITE_P(ByHandOffAndByFolderKeys, HistoryButtonsTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "HandOff" : "FolderKeys");
                         });

TEST_F(MainFrameTest, SaveAndSaveAsWaitForAPicture) {
    EXPECT_FALSE(Enabled(res::ID_FILE_SAVE_AS)) << "nothing loaded";
    EXPECT_FALSE(Enabled(res::ID_FILE_SAVE)) << "nothing loaded";
    const std::string path = m_folder / "a.bmp";
    WritePicture(path, 12, 5);
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_TRUE(ShownWidthBecomes(12));
    EXPECT_TRUE(Enabled(res::ID_FILE_SAVE_AS));
    EXPECT_TRUE(Enabled(res::ID_FILE_SAVE));
}

// While the folder's grid hides the picture, the commands on its pixels (the Operations menu,
// Save, Print, Copy) are off, as the menus and the toolbar ask; the file commands act on the
// selection. Back at the picture they are on again; a frame closed over the grid goes cleanly.
TEST_F(MainFrameTest, TheGridTurnsThePicturesCommandsOff) {
    const std::string path = m_folder / "pictures/a.bmp";
    std::filesystem::create_directories(m_folder / "pictures");
    WritePicture(path, 12, 5);
    WritePicture(m_folder / "pictures/b.bmp", 14, 5);
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(path)));
    ASSERT_TRUE(ShownWidthBecomes(12));
    const int pictureCommands[] = {res::ID_ROTATE,    res::ID_INVERT,    res::ID_COLOR_DEPTH,
                                   res::ID_STRETCH,   res::ID_REVERSE,   res::ID_PALETTE_TYPE,
                                   res::ID_EDIT_COPY, res::ID_FILE_SAVE, res::ID_FILE_SAVE_AS};
    for (int id : pictureCommands) EXPECT_TRUE(Enabled(id)) << id;

    const auto grid = [this]() -> CThumbnailGrid* {
        for (wxWindow* child : m_frame->GetChildren())
            if (auto* found = dynamic_cast<CThumbnailGrid*>(child)) return found;
        return nullptr;
    };
    const auto press = [](wxWindow* window, int key) {
        wxKeyEvent event(wxEVT_KEY_DOWN);
        event.m_keyCode = key;
        event.SetEventObject(window);
        window->ProcessWindowEvent(event);
        Settle();
    };
    press(m_frame->GetActiveView(), WXK_RETURN);
    ASSERT_NE(grid(), nullptr);
    EXPECT_FALSE(m_frame->GetActiveView()->IsShown());
    for (int id : pictureCommands) EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_FALSE(m_frame->m_wndToolBar->GetToolEnabled(res::ID_FILE_SAVE)) << "the toolbar's Save is greyed";
    EXPECT_TRUE(Enabled(res::ID_EDIT_CLEAR));
    EXPECT_TRUE(Enabled(res::ID_RENAME));
    EXPECT_FALSE(Enabled(res::ID_EDIT_UNDO)) << "nothing done in the grid yet";

    press(grid(), WXK_ESCAPE);
    EXPECT_EQ(grid(), nullptr);
    for (int id : pictureCommands) EXPECT_TRUE(Enabled(id)) << id;

    // Left open: the frame goes with the grid shown, and nothing of it stays on the frame.
    press(m_frame->GetActiveView(), WXK_RETURN);
    EXPECT_NE(grid(), nullptr);
}

// The open route takes a path as it is; only a command line loses the shell's quotes.
TEST_F(MainFrameTest, OpenRouteKeepsQuotesInNamesAndComparesWithWhatIsShown) {
    const std::string a = m_folder / "a.bmp";
    const std::string quoted = m_folder / "say \"hi\".bmp";
    WritePicture(a, 10, 5);
    WritePicture(quoted, 20, 5);
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(a)));
    ASSERT_TRUE(ShownWidthBecomes(10));
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(quoted)));
    ASSERT_TRUE(ShownWidthBecomes(20));
    EXPECT_EQ(m_document->GetPathName().utf8_string(), quoted);

    // After Back the document still has the quoted name, but the view shows a.bmp: opening the
    // document's own path shows it again.
    wxCommandEvent back(wxEVT_MENU, res::ID_BACK_IMAGE);
    back.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(back);
    ASSERT_TRUE(ShownWidthBecomes(10));
    ASSERT_TRUE(m_document->OpenDocumentFile(wxString::FromUTF8(quoted)));
    EXPECT_TRUE(ShownWidthBecomes(20)) << "the document's path, shown again after Back";
    EXPECT_EQ(m_document->m_history.Entries().back(), quoted) << "recorded again";

    // A command line as the shell quotes it, and one naming nothing: no message, nothing changes.
    ASSERT_TRUE(m_document->OpenCommandLine("\"" + a + "\""));
    EXPECT_TRUE(ShownWidthBecomes(10));
    EXPECT_TRUE(m_document->OpenCommandLine(""));
    EXPECT_EQ(m_document->GetPathName().utf8_string(), a);
    EXPECT_EQ(m_frame->GetActiveView()->m_pLoader->Path(), a);
}

// The slide show's controls on the frame: the tick, Next, Pause, the hold while the view's menu
// is open, and the status line.
class SlideShowControlsTest : public MainFrameTest {
protected:
    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        event.SetEventObject(m_frame);
        m_frame->ProcessWindowEvent(event);
    }
    bool PauseShownChecked() const { return m_frame->m_wndToolBar->GetToolState(res::ID_PAUSE_SLIDESHOW); }
    // Runs the event loop (the frame's timer among it) for about the given milliseconds.
    static void RunFor(int ms) {
        for (int i = 0; i < ms / 10; ++i) {
            wxYield();
            wxMilliSleep(10);
        }
    }
    static bool AdvanceSignalled() { return slideshow::g_advanceEvent.WaitFor(std::chrono::milliseconds(0)); }
};

TEST_F(SlideShowControlsTest, TheTimerSignalsEachIntervalUnlessPaused) {
    m_frame->SetSlideShowMode(true);
    m_frame->m_wndInterval->SetValue(1);
    AdvanceSignalled();
    RunFor(1300);
    EXPECT_TRUE(AdvanceSignalled());

    Command(res::ID_PAUSE_SLIDESHOW);
    EXPECT_TRUE(m_frame->m_bPaused);
    EXPECT_TRUE(PauseShownChecked());
    AdvanceSignalled();
    RunFor(1300);
    EXPECT_FALSE(AdvanceSignalled()) << "paused";

    // Next while paused: one advance now, and the count starts again.
    m_frame->m_fSlideTicks = 5.0f;
    Command(res::ID_NEXT_IMAGE);
    EXPECT_TRUE(AdvanceSignalled());
    EXPECT_EQ(m_frame->m_fSlideTicks, 0.0f);
    wxUpdateUIEvent update(res::ID_NEXT_IMAGE);
    update.SetEventObject(m_frame);
    m_frame->ProcessWindowEvent(update);
    EXPECT_TRUE(update.GetEnabled()) << "the loader is idle";

    Command(res::ID_PAUSE_SLIDESHOW);
    EXPECT_FALSE(m_frame->m_bPaused);
    EXPECT_FALSE(PauseShownChecked());
}

// The interval runs from the moment it restarts (the show starts, Pause is released, a picture
// comes), never from ticks counted while no picture of the show was up: with 1 s nothing comes
// in the first 600 ms, and the advance comes after that.
TEST_F(SlideShowControlsTest, EachPictureGetsAWholeInterval) {
    m_frame->m_wndInterval->SetValue(2);
    RunFor(1300);  // the idle timer leaves an advance pending
    m_frame->SetSlideShowMode(true);
    EXPECT_FALSE(AdvanceSignalled()) << "the show's start dropped the pending advance";
    RunFor(600);
    EXPECT_FALSE(AdvanceSignalled()) << "the first picture stays a whole interval";
    RunFor(1000);
    EXPECT_TRUE(AdvanceSignalled());

    Command(res::ID_PAUSE_SLIDESHOW);
    RunFor(1300);
    Command(res::ID_PAUSE_SLIDESHOW);
    RunFor(600);
    EXPECT_FALSE(AdvanceSignalled()) << "released Pause: not at once";
    RunFor(1000);
    EXPECT_TRUE(AdvanceSignalled());

    WritePicture(m_folder / "a.bmp", 8, 8);
    RunFor(800);
    m_frame->OnOpenLoadingFile(m_folder / "a.bmp", m_folder.path());
    RunFor(600);
    EXPECT_FALSE(AdvanceSignalled()) << "a picture that comes gets its whole interval";
    RunFor(1000);
    EXPECT_TRUE(AdvanceSignalled());
}

// Counts the modal boxes asked for and answers them at once, unseen.
class BoxCounter : public wxModalDialogHook {
public:
    BoxCounter() { Register(); }
    int boxes = 0;

private:
    int Enter(wxDialog*) override {
        ++boxes;
        return wxID_OK;
    }
};

// During a show a file that cannot be opened goes to the message pane, no box stops the show,
// and the show passes over it at once. Without a show the box is back.
TEST_F(SlideShowControlsTest, AFileThatCannotBeOpenedIsPassedOverDuringAShow) {
    BoxCounter counter;
    m_frame->SetSlideShowMode(true);
    const wxString title = m_frame->GetTitle();
    const std::string gone = m_folder / "gone.bmp";
    std::filesystem::create_symlink(m_folder / "nowhere.bmp", gone);
    m_frame->OnOpenLoadingFile(gone, m_folder.path());
    EXPECT_EQ(counter.boxes, 0);
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(CInfoStatusBar::kMessagePane), gone + " was not found.");
    EXPECT_TRUE(AdvanceSignalled()) << "passed over at once";
    EXPECT_EQ(m_frame->GetTitle(), title);

    m_frame->SetSlideShowMode(false);
    m_frame->OnOpenLoadingFile(gone, m_folder.path());
    EXPECT_EQ(counter.boxes, 1) << "no show: the usual box";
    EXPECT_FALSE(AdvanceSignalled());
}

TEST_F(SlideShowControlsTest, TheViewsMenuHoldsAShowAndRestoresItsPause) {
    // No show: the pause flag and the button are left alone.
    Command(res::ID_SUSPEND_SLIDESHOW);
    EXPECT_FALSE(m_frame->m_bPaused);
    Command(res::ID_RESUME_SLIDESHOW);
    EXPECT_FALSE(m_frame->m_bPaused);

    m_frame->SetSlideShowMode(true);
    Command(res::ID_SUSPEND_SLIDESHOW);
    EXPECT_TRUE(m_frame->m_bPaused);
    EXPECT_TRUE(PauseShownChecked());
    Command(res::ID_RESUME_SLIDESHOW);
    EXPECT_FALSE(m_frame->m_bPaused) << "a running show goes on";
    EXPECT_FALSE(PauseShownChecked());

    Command(res::ID_PAUSE_SLIDESHOW);
    Command(res::ID_SUSPEND_SLIDESHOW);
    Command(res::ID_RESUME_SLIDESHOW);
    EXPECT_TRUE(m_frame->m_bPaused) << "a paused show stays paused";
    EXPECT_TRUE(PauseShownChecked());
}

// A real right click on the view: while its menu is open a running show does not advance;
// Escape closes it and the show goes on as it was, running or paused.
TEST_F(SlideShowControlsTest, TheViewsContextMenuHoldsTheShowUntilEscape) {
    CImageView* view = m_frame->GetActiveView();
    for (const bool pausedBefore : {false, true}) {
        m_frame->SetSlideShowMode(true);
        m_frame->m_wndInterval->SetValue(1);
        if (pausedBefore) Command(res::ID_PAUSE_SLIDESHOW);
        bool heldWhileOpen = false, advancedWhileOpen = true;
        wxUIActionSimulator input;
        // The menu runs a loop of its own: it is looked at, and closed, from timers.
        wxTimer look, close;
        look.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            heldWhileOpen = m_frame->m_bPaused && PauseShownChecked();
            AdvanceSignalled();
        });
        close.Bind(wxEVT_TIMER, [&](wxTimerEvent&) {
            advancedWhileOpen = AdvanceSignalled();
            input.Char(WXK_ESCAPE);
        });
        input.MouseMove(view->ClientToScreen(wxPoint(view->GetClientSize().x / 2, view->GetClientSize().y / 2)));
        RunFor(200);
        input.MouseClick(wxMOUSE_BTN_RIGHT);
        look.StartOnce(300);
        close.StartOnce(1800);
        RunFor(2600);
        EXPECT_TRUE(heldWhileOpen) << pausedBefore;
        EXPECT_FALSE(advancedWhileOpen) << "no advance while the menu is open, paused before: " << pausedBefore;
        EXPECT_EQ(m_frame->m_bPaused, pausedBefore);
        EXPECT_EQ(PauseShownChecked(), pausedBefore);
        m_frame->SetSlideShowMode(false);
    }
}

TEST_F(SlideShowControlsTest, StatusTextsGoToTheMessagePane) {
    m_frame->OnScanStatus("/pics/Trip");
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(CInfoStatusBar::kMessagePane), "Scaning folder: /pics/Trip");
    m_frame->OnScanStatus("Scan has finished");
    EXPECT_EQ(m_frame->GetStatusBar()->GetStatusText(CInfoStatusBar::kMessagePane),
              "Scaning folder: Scan has finished");
    EXPECT_TRUE(m_frame->m_wndToolBar->FindById(res::ID_SCAN_AND_PLAY)->CanBeToggled());
    EXPECT_FALSE(m_frame->m_wndToolBar->GetToolState(res::ID_SCAN_AND_PLAY));
}

}  // namespace
