// The view on a real X server: fit mode draws a display copy and never changes the picture; the
// window goes on while an operation or a copy to the clipboard is under way.
#include <gtest/gtest.h>
#include <wx/app.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/frame.h>
#include <wx/image.h>
#include <wx/menu.h>
#include <wx/mstream.h>
#include <wx/utils.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <thread>

#include "document/ImageLoader.h"
#include "resources/MainMenu.h"
#include "resources/OperationDialogs.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "picobject/Image.h"
#include "picobject/ImageFile.h"
#include "support/ScreenGrab.h"
#include "support/TempFolder.h"
#include "view/ImageView.h"
#include "view/PictureBitmap.h"
#include "view/PictureStatus.h"
#include "picobject/PngWriter.h"
#include "picobject/Resample.h"
#include "view/ViewGeometry.h"

namespace {

void Settle() {
    for (int i = 0; i < 30; ++i) {
        wxYield();
        wxMilliSleep(5);
    }
}

class NoStatus : public CPictureStatus {
public:
    void UpdateImageInfo(CImageView*) override {}
    void ShowPictureMessage(const wxString&) override {}
};

// An 8-bit picture with detail in every direction and no white pixel: 16 colours in diagonal
// stripes of varying width.
std::string WriteStripedGif(const std::string& path, int size) {
    picobject::Image picture;
    picture.Allocate(size, size, 8);
    for (int i = 0; i < 16; ++i)
        picture.palette.push_back({static_cast<std::uint8_t>(i * 15), static_cast<std::uint8_t>(200 - i * 12),
                                   static_cast<std::uint8_t>((i * 97) % 200)});
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) picture.row(y)[x] = static_cast<std::uint8_t>(((x + 2 * y) / (1 + x % 7)) % 16);
    picture.source = picobject::Format::Gif;
    EXPECT_TRUE(picobject::SaveImageFile(path, picture, {}));
    return path;
}

// Holds work on a worker thread until the test lets it go: at most half a minute, so that work
// done on the window thread fails the test instead of hanging it.
class Gate {
public:
    void Pass() {
        std::unique_lock lock(m_mutex);
        m_waiting = true;
        m_changed.notify_all();
        m_changed.wait_for(lock, std::chrono::seconds(30), [this] { return m_open; });
        m_waiting = false;
    }
    bool Waiting() {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, std::chrono::seconds(10), [this] { return m_waiting; });
        return m_waiting;
    }
    void Open() {
        std::lock_guard lock(m_mutex);
        m_open = true;
        m_changed.notify_all();
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    bool m_waiting = false, m_open = false;
};

class ImageViewTest : public testing::Test {
protected:
    void SetUp() override {
        m_frame = new wxFrame(nullptr, wxID_ANY, "view test");
        m_view = new CImageView(m_frame, nullptr, &m_status);
        m_frame->Show();
        SetClient(700, 700);
    }
    void TearDown() override {
        m_frame->Destroy();
        wxTheApp->ProcessIdle();
    }

    // A window manager answers a resize in its own time, and may first place the window where and
    // at a size of its choosing: ask again until size and place have held for a moment.
    void SetClient(int width, int height) {
        const wxSize wanted(width, height);
        wxPoint place = m_view->GetScreenPosition();
        int held = 0;
        for (int i = 0; i < 300 && held < 20; ++i) {
            const wxPoint now = m_view->GetScreenPosition();
            if (m_view->GetClientSize() != wanted) {
                held = 0;
                m_frame->SetClientSize(wanted);
            } else {
                held = now == place ? held + 1 : 0;
            }
            place = now;
            wxYield();
            wxMilliSleep(10);
        }
        ASSERT_EQ(m_view->GetClientSize(), wanted);
    }

    void Open(const std::string& path) {
        m_view->RequestLoad(wxString::FromUTF8(path));
        for (int i = 0; i < 500 && !IsLoaded(m_view->m_pLoader->m_hImage); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        ASSERT_TRUE(IsLoaded(m_view->m_pLoader->m_hImage)) << path;
    }

    void Paint() {
        m_view->Refresh();
        m_view->Update();
        Settle();
    }

    // Fitted, the picture at the window's fitted size is resampled by the loader's worker: paints
    // until the window has it, then once more.
    void PaintFitted() {
        PicHandle h = m_view->m_pLoader->m_hImage;
        const view::Size own{GetWidth(h), GetHeight(h)};
        view::Size fitted;
        // The first paint of the fit takes the scroll bars away: the size is the client's then.
        ASSERT_TRUE(YieldUntil([&] {
            Paint();
            fitted = view::FitSize(own, m_view->DeviceClientSize());
            const picobject::Image* copy = m_view->m_pLoader->DisplayCopy();
            return fitted == own || (copy && view::Size{copy->width, copy->height} == fitted);
        })) << "no picture of " << fitted.width << " x " << fitted.height << " made";
        Paint();
    }

    wxImage Shot(const char* name) {
        const wxSize client = m_view->GetClientSize();
        return GrabScreen(wxRect(m_view->ClientToScreen(wxPoint(0, 0)), client), m_folder / name);
    }

    static bool IsWhite(const wxImage& image, int x, int y) {
        return image.GetRed(x, y) == 255 && image.GetGreen(x, y) == 255 && image.GetBlue(x, y) == 255;
    }

    // The view again, its background work given by the test, in a frame with the main menu (its
    // update checks asked of the view first, as the main window does) and a status bar saying
    // "Ready".
    void Rebuild(view::BackgroundWork work) {
        m_view->Destroy();
        if (!m_frame->GetStatusBar()) {
            m_frame->CreateStatusBar();
            m_frame->SetMenuBar(res::CreateMainMenu());
            m_frame->Bind(wxEVT_UPDATE_UI, [this](wxUpdateUIEvent& event) {
                if (!m_view->ProcessWindowEventLocally(event)) event.Skip();
            });
        }
        m_frame->SetStatusText(res::kIdleMessage, 0);
        m_view = new CImageView(m_frame, nullptr, &m_status, {}, std::move(work));
        m_frame->SendSizeEvent();
        SetClient(700, 700);
    }

    void Command(int id) {
        wxCommandEvent event(wxEVT_MENU, id);
        m_view->ProcessWindowEvent(event);
    }

    // Yields until `done` holds, for at most ten seconds.
    template <typename Done>
    static bool YieldUntil(Done done) {
        for (int i = 0; i < 1000 && !done(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        return done();
    }

    wxString PaneText() { return m_frame->GetStatusBar()->GetStatusText(0); }

    // Whether the menu bar shows the command's item enabled, after the update checks ran.
    bool MenuItemEnabled(int id) {
        m_frame->UpdateWindowUI();
        return m_frame->GetMenuBar()->IsEnabled(id);
    }

    // The first pane of the status bar as tesseract reads it off the screen (which may take a
    // capital for a small letter).
    std::string ReadMessagePane() {
        wxStatusBar* bar = m_frame->GetStatusBar();
        wxRect field;
        bar->GetFieldRect(0, field);
        field.SetPosition(bar->ClientToScreen(field.GetPosition()));
        const std::string shot = m_folder / "pane.png", big = m_folder / "pane-big.png", text = m_folder / "pane";
        if (!GrabScreen(field, shot).IsOk()) return "(no screenshot)";
        const std::string command = "convert '" + shot + "' -resize 400% -colorspace gray '" + big +
                                    "' && tesseract --psm 7 '" + big + "' '" + text + "' >/dev/null 2>&1";
        if (std::system(command.c_str()) != 0) return "(no OCR)";
        std::ifstream in(text + ".txt");
        std::stringstream read;
        read << in.rdbuf();
        return read.str();
    }

    // What the clipboard hands this program in `format`.
    static std::vector<std::uint8_t> Paste(const char* format) {
        wxClipboardLocker open;
        wxCustomDataObject data{wxDataFormat(format)};
        if (!open || !wxTheClipboard->GetData(data)) return {};
        const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
        return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
    }

    TempFolder m_folder;
    NoStatus m_status;
    wxFrame* m_frame = nullptr;
    CImageView* m_view = nullptr;
};

TEST_F(ImageViewTest, FitModeDrawsAFittedCopyAndLeavesThePictureAsItIs) {
    Open(WriteStripedGif(m_folder / "stripes.gif", 1000));
    m_view->m_bFitToWindow = 1;
    PaintFitted();

    PicHandle h = m_view->m_pLoader->m_hImage;
    EXPECT_EQ(GetWidth(h), 1000);
    EXPECT_EQ(GetHeight(h), 1000);
    EXPECT_EQ(GetNumBits(h), 8);

    // 1000 x 1000 into 700 x 700 is drawn 699 x 699: the last column and row are margin.
    const wxImage shot = Shot("fit.png");
    ASSERT_TRUE(shot.IsOk());
    ASSERT_EQ(shot.GetSize(), wxSize(700, 700));
    int picturePixels = 0, marginPixels = 0;
    for (int y = 0; y < 700; ++y)
        for (int x = 0; x < 700; ++x) {
            if (IsWhite(shot, x, y)) continue;
            ++(x == 699 || y == 699 ? marginPixels : picturePixels);
        }
    EXPECT_EQ(picturePixels, 699 * 699);
    EXPECT_EQ(marginPixels, 0);
}

TEST_F(ImageViewTest, ASmallerWindowAndBackShowsWhatAFreshFitShows) {
    Open(WriteStripedGif(m_folder / "stripes.gif", 1000));
    m_view->m_bFitToWindow = 1;
    PaintFitted();
    const wxImage fresh = Shot("fresh.png");

    SetClient(350, 350);
    PaintFitted();
    SetClient(700, 700);
    PaintFitted();
    const wxImage again = Shot("again.png");
    ASSERT_TRUE(fresh.IsOk() && again.IsOk());
    ASSERT_EQ(fresh.GetSize(), again.GetSize());
    EXPECT_EQ(0, memcmp(fresh.GetData(), again.GetData(), static_cast<size_t>(700 * 700 * 3)))
        << "the window shows a picture enlarged from its smaller fit";
}

// A fitted window resized is drawn at its new fitted size, pixel for pixel the picture resampled
// to it (centred, on white): not the picture of the size before, scaled. The resampling is the
// worker's; until it is done the window shows what it had.
TEST_F(ImageViewTest, AResizedFittedWindowShowsThePictureResampledToItsNewSize) {
    Open(WriteStripedGif(m_folder / "stripes.gif", 1000));
    m_view->m_bFitToWindow = 1;
    PaintFitted();
    const picobject::Image& picture = *GetPicture(m_view->m_pLoader->m_hImage);
    for (const wxSize client : {wxSize(500, 380), wxSize(640, 700)}) {
        SCOPED_TRACE(testing::Message() << client.x << " x " << client.y);
        SetClient(client.x, client.y);
        const view::Size fitted = view::FitSize({1000, 1000}, {client.x, client.y});
        const picobject::Image want = picobject::Stretched(picture, fitted.width, fitted.height);
        const wxImage expected = view::PictureToWxImage(want);
        const int ox = view::CentringOffset(fitted.width, client.x), oy = view::CentringOffset(fitted.height, client.y);
        int wrong = -1, margin = -1;
        const auto shows = [&] {
            const wxImage shot = Shot("resized.png");
            if (!shot.IsOk() || shot.GetSize() != client) return false;
            wrong = margin = 0;
            for (int y = 0; y < client.y; ++y)
                for (int x = 0; x < client.x; ++x) {
                    const int px = x - ox, py = y - oy;
                    if (px < 0 || py < 0 || px >= fitted.width || py >= fitted.height) {
                        margin += !IsWhite(shot, x, y);
                        continue;
                    }
                    wrong += shot.GetRed(x, y) != expected.GetRed(px, py) ||
                             shot.GetGreen(x, y) != expected.GetGreen(px, py) ||
                             shot.GetBlue(x, y) != expected.GetBlue(px, py);
                }
            return wrong == 0 && margin == 0;
        };
        PaintFitted();
        // The X server shows a paint in its own time: the screen is read a few times.
        for (int i = 0; i < 20 && !shows(); ++i) Paint();
        EXPECT_EQ(wrong, 0) << "pixels of the picture that differ from its fitted copy";
        EXPECT_EQ(margin, 0) << "pixels of the margin that are not white";
    }
}

TEST_F(ImageViewTest, ActualSizeKeepsThePicturesDepth) {
    Open(WriteStripedGif(m_folder / "small.gif", 200));
    Paint();
    EXPECT_EQ(GetNumBits(m_view->m_pLoader->m_hImage), 8);
    const wxImage shot = Shot("actual.png");
    ASSERT_TRUE(shot.IsOk());
    // Centred at (250, 250), white around it.
    EXPECT_TRUE(IsWhite(shot, 249, 350));
    EXPECT_FALSE(IsWhite(shot, 250, 350));
    EXPECT_FALSE(IsWhite(shot, 449, 449));
    EXPECT_TRUE(IsWhite(shot, 450, 449));
}

// Where a picture is transparent the screen shows the checkerboard, where it is opaque its colour.
TEST_F(ImageViewTest, TransparencyShowsAsACheckerboard) {
    const std::string path = m_folder / "half.png";
    // 200 x 200, its left half clear, its right half opaque blue.
    ASSERT_EQ(std::system(("convert -size 200x200 xc:none -fill blue -draw 'rectangle 100,0 199,199' "
                           "-define png:color-type=6 '" + path + "'")
                              .c_str()),
              0);
    Open(path);
    Paint();
    EXPECT_EQ(GetNumBits(m_view->m_pLoader->m_hImage), 32);
    const wxImage shot = Shot("checkerboard.png");
    ASSERT_TRUE(shot.IsOk());
    const int side = view::kCheckerSide, dark = static_cast<int>(view::kCheckerDark);
    // The picture is centred at (250, 250).
    for (int y = 250; y < 450; y += side / 2)
        for (int x = 250; x < 350; x += side / 2) {
            const int grey = (((x - 250) / side + (y - 250) / side) % 2) ? dark : 255;
            ASSERT_EQ((std::array{int{shot.GetRed(x, y)}, int{shot.GetGreen(x, y)}, int{shot.GetBlue(x, y)}}),
                      (std::array{grey, grey, grey}))
                << "clear pixel at " << x - 250 << "," << y - 250;
        }
    for (const int y : {250, 333, 449})
        for (const int x : {350, 401, 449})
            EXPECT_EQ((std::array{int{shot.GetRed(x, y)}, int{shot.GetGreen(x, y)}, int{shot.GetBlue(x, y)}}),
                      (std::array{0, 0, 255}))
                << "opaque pixel at " << x - 250 << "," << y - 250;
    EXPECT_TRUE(IsWhite(shot, 249, 300));
    EXPECT_TRUE(IsWhite(shot, 450, 300));
}

// X refuses pixmaps over 32767 pixels a side: a wider picture is drawn in parts, so that what
// the window shows is picture wherever it is scrolled.
TEST_F(ImageViewTest, AVeryWidePictureShowsItsPixelsAcrossTheWindowScrolledToTheMiddle) {
    constexpr int kWidth = 40000, kHeight = 60;
    picobject::Image picture;
    ASSERT_TRUE(picture.Allocate(kWidth, kHeight, 24));
    const auto colour = [](int x) {
        return wxColour(static_cast<unsigned char>(x % 251), static_cast<unsigned char>(x / 251 % 199), 77);
    };
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
            const wxColour c = colour(x);
            std::uint8_t* p = picture.row(y) + 3 * x;
            p[0] = c.Blue();
            p[1] = c.Green();
            p[2] = c.Red();
        }
    ASSERT_TRUE(picobject::SaveImageFile(m_folder / "wide.bmp", picture, {}));
    Open(m_folder / "wide.bmp");
    Paint();
    int unitX = 0, unitY = 0;
    m_view->GetScrollPixelsPerUnit(&unitX, &unitY);
    ASSERT_GT(unitX, 0);
    // The middle, and the end, past what one pixmap could hold.
    for (const int target : {kWidth / 2, kWidth - 700}) {
        m_view->Scroll(target / unitX, 0);
        Paint();
        const int left = m_view->CalcUnscrolledPosition(wxPoint(0, 0)).x;
        ASSERT_NEAR(left, target, unitX) << "not scrolled";

        const wxImage shot = Shot("wide.png");
        ASSERT_TRUE(shot.IsOk());
        const int y = m_view->GetClientSize().y / 2;
        int wrong = 0;
        for (int x = 0; x < shot.GetWidth(); ++x) {
            const wxColour want = colour(left + x);
            if (shot.GetRed(x, y) != want.Red() || shot.GetGreen(x, y) != want.Green() ||
                shot.GetBlue(x, y) != want.Blue())
                ++wrong;
        }
        EXPECT_EQ(wrong, 0) << "of " << shot.GetWidth() << " pixels at picture x " << left;
    }
}

// A large JPEG shows first as a quick look (fitted: decoded at half size; at actual size: the
// rows the window shows); a command chosen before the full picture is there waits for it and
// works on the full picture.
TEST_F(ImageViewTest, AnOperationChosenOnAQuickLookWorksOnTheFullPicture) {
    picobject::Image picture;
    ASSERT_TRUE(picture.Allocate(1600, 1600, 24));
    for (int y = 0; y < 1600; ++y)
        for (int x = 0; x < 1600; ++x) picture.row(y)[3 * x + (x < 800 ? 0 : 2)] = 255;  // blue, then red
    const std::string path = m_folder / "large.jpg";
    ASSERT_TRUE(picobject::SaveImageFile(path, picture, {}));

    for (const bool fitted : {true, false}) {
        SCOPED_TRACE(fitted ? "fitted" : "actual size");
        // The full decode waits until the test lets it go.
        std::mutex mutex;
        std::condition_variable changed;
        bool go = false;
        auto loader = std::make_unique<CImageLoader>([&](PicHandle h, const std::string& file) {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return go; });
            return Load(h, file.c_str(), nullptr, -1, -1);
        });
        m_view->Destroy();
        m_view = new CImageView(m_frame, nullptr, &m_status, std::move(loader));
        m_frame->SendSizeEvent();
        SetClient(700, 700);
        m_view->m_bFitToWindow = fitted;
        Open(path);
        const picobject::Image* quick = GetPicture(m_view->m_pLoader->m_hImage);
        ASSERT_TRUE(quick);
        if (fitted) {
            EXPECT_EQ(quick->width, 800) << "1/2 still covers the 700 x 700 fitted size";
        } else {
            ASSERT_EQ(quick->width, 1600);
            EXPECT_EQ(quick->writtenRows, 700) << "nothing decoded below the window";
            EXPECT_GE(quick->writtenColumns, 700) << "nor right of it";
            EXPECT_LT(quick->writtenColumns, 1600);
            EXPECT_LT(quick->row(0)[2], 50) << "blue at the top left";
        }
        ASSERT_TRUE(m_view->m_pLoader->FullPictureComing());

        std::thread release([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
            std::lock_guard lock(mutex);
            go = true;
            changed.notify_all();
        });
        wxCommandEvent reverse(wxEVT_MENU, res::ID_REVERSE);
        m_view->ProcessWindowEvent(reverse);
        release.join();
        // Mirrored: the red half is now on the left, all the way down.
        auto mirrored = [&] {
            const picobject::Image* shown = GetPicture(m_view->m_pLoader->m_hImage);
            return shown && shown->width == 1600 && shown->row(1500)[2] > 200 && shown->row(1500)[0] < 50;
        };
        for (int i = 0; i < 500 && !mirrored(); ++i) {
            wxYield();
            wxMilliSleep(10);
        }
        EXPECT_TRUE(mirrored());
        EXPECT_EQ(GetHeight(m_view->m_pLoader->m_hImage), 1600);
        EXPECT_FALSE(m_view->m_pLoader->FullPictureComing());
    }
}

// A 2-second operation on a large picture: while it runs the status bar says so, the wait cursor
// shows, the Operations menu's commands are off and the window paints the picture it has; then
// the message goes, the commands come back and the changed picture shows. A menu open when the
// operation ends brings its message back on closing: it goes all the same.
TEST_F(ImageViewTest, AnOperationSaysSoWhileItRunsAndItsCommandsWaitForIt) {
    Gate gate;
    Rebuild({[&gate](PicHandle h, const view::PictureOperation& op) {
                 gate.Pass();
                 return view::Apply(h, op);
             },
             view::ClipboardPicture::FastPng()});
    Open(WriteStripedGif(m_folder / "stripes.gif", 1000));
    const wxImage picture = view::PictureToWxImage(*GetPicture(m_view->m_pLoader->m_hImage));
    // The middle of the window at actual size, unscrolled: the picture's own pixels there, or
    // their negative.
    auto shows = [&](const wxImage& shot, bool negative) {
        int wrong = 0;
        for (int y = 100; y < 600; y += 7)
            for (int x = 100; x < 600; x += 5) {
                const int want = negative ? 255 - picture.GetRed(x, y) : picture.GetRed(x, y);
                wrong += shot.GetRed(x, y) != want;
            }
        return wrong == 0;
    };
    constexpr int kCommands[] = {res::ID_COLOR_DEPTH, res::ID_REVERSE, res::ID_INVERT,
                                 res::ID_ROTATE,      res::ID_STRETCH, res::ID_PALETTE_TYPE};
    for (const int id : kCommands) EXPECT_TRUE(MenuItemEnabled(id)) << id;

    Command(res::ID_INVERT);
    ASSERT_TRUE(gate.Waiting());
    EXPECT_EQ(PaneText(), res::kInvertWorking);
    Paint();
    const std::string seen = ReadMessagePane();
    EXPECT_NE(seen.find("nverting the image"), std::string::npos) << seen;
    EXPECT_TRUE(wxIsBusy()) << "the wait cursor";
    for (const int id : kCommands) EXPECT_FALSE(MenuItemEnabled(id)) << id;
    const wxImage during = Shot("during.png");
    ASSERT_TRUE(during.IsOk());
    EXPECT_TRUE(shows(during, false)) << "the window paints the picture it has";

    gate.Open();
    ASSERT_TRUE(YieldUntil([&] { return MenuItemEnabled(res::ID_INVERT); }));
    for (const int id : kCommands) EXPECT_TRUE(MenuItemEnabled(id)) << id;
    EXPECT_FALSE(wxIsBusy());
    EXPECT_EQ(PaneText(), res::kIdleMessage);
    Paint();
    const std::string seenAfter = ReadMessagePane();
    EXPECT_NE(seenAfter.find("eady"), std::string::npos) << seenAfter;
    const wxImage after = Shot("after.png");
    ASSERT_TRUE(after.IsOk());
    EXPECT_TRUE(shows(after, true)) << "the negative shows";

    // Again with the menu open at the end, showing an item's prompt.
    Gate second;
    Rebuild({[&second](PicHandle h, const view::PictureOperation& op) {
                 second.Pass();
                 return view::Apply(h, op);
             },
             view::ClipboardPicture::FastPng()});
    Open(m_folder / "stripes.gif");
    Command(res::ID_REVERSE);
    ASSERT_TRUE(second.Waiting());
    EXPECT_EQ(PaneText(), res::kReverseWorking);
    m_frame->DoGiveHelp("Settings", true);
    second.Open();
    ASSERT_TRUE(YieldUntil([&] { return MenuItemEnabled(res::ID_REVERSE); }));
    EXPECT_EQ(PaneText(), "Settings") << "the open menu's prompt stays";
    m_frame->DoGiveHelp("", false);
    EXPECT_TRUE(YieldUntil([&] { return PaneText() == res::kIdleMessage; }))
        << PaneText();
}

// "Copy to clipboard" returns while its PNG is still being made: the window goes on (here an
// operation runs and shows); a paste gets the picture as it was when copied, in PNG and BMP, and
// a second copy replaces the first.
TEST_F(ImageViewTest, ACopyLeavesTheWindowFreeAndAPasteGetsThePictureAsCopied) {
    Gate gate;
    Rebuild({view::Apply, [&gate](const picobject::Image& picture, const std::atomic<bool>& stop) {
                 gate.Pass();
                 return picobject::EncodePng(picture, 2, stop);
             }});
    Open(WriteStripedGif(m_folder / "stripes.gif", 600));
    const std::vector<std::uint8_t> dibCopied = GetDib(m_view->m_pLoader->m_hImage);
    const wxImage copied = view::PictureToWxImage(*GetPicture(m_view->m_pLoader->m_hImage));
    Command(res::ID_COPY_TO_CLIPBOARD);
    ASSERT_TRUE(gate.Waiting()) << "the PNG is made away from the window thread";

    Command(res::ID_INVERT);
    ASSERT_TRUE(YieldUntil([&] { return MenuItemEnabled(res::ID_INVERT); }));
    Paint();
    const wxImage shot = Shot("inverted.png");
    ASSERT_TRUE(shot.IsOk());
    EXPECT_EQ(255 - shot.GetRed(250, 250), copied.GetRed(200, 200)) << "the negative shows meanwhile";
    ASSERT_TRUE(gate.Waiting()) << "the PNG was still held";

    gate.Open();
    auto decoded = [](const std::vector<std::uint8_t>& png) {
        wxMemoryInputStream in(png.data(), png.size());
        wxImage image;
        wxPNGHandler handler;
        return !png.empty() && handler.LoadFile(&image, in, false) ? image : wxImage();
    };
    const wxImage pasted = decoded(Paste(view::kPngFormat));
    ASSERT_TRUE(pasted.IsOk());
    ASSERT_EQ(pasted.GetSize(), copied.GetSize());
    EXPECT_EQ(0, memcmp(pasted.GetData(), copied.GetData(), static_cast<size_t>(600 * 600 * 3)))
        << "the picture as it was when copied";
    EXPECT_EQ(Paste(view::kBmpFormat), dibCopied);

    Command(res::ID_COPY_TO_CLIPBOARD);
    const wxImage now = view::PictureToWxImage(*GetPicture(m_view->m_pLoader->m_hImage));
    const wxImage second = decoded(Paste(view::kPngFormat));
    ASSERT_TRUE(second.IsOk());
    EXPECT_EQ(0, memcmp(second.GetData(), now.GetData(), static_cast<size_t>(600 * 600 * 3)))
        << "the second copy replaced the first";
    EXPECT_EQ(Paste(view::kBmpFormat), GetDib(m_view->m_pLoader->m_hImage));
    wxTheClipboard->Clear();
}

}  // namespace
