#include "view/ImageView.h"

#include <wx/dcbuffer.h>
#include <wx/graphics.h>
#include <wx/frame.h>
#include <wx/print.h>
#include <wx/thread.h>
#include <wx/utils.h>

#include <algorithm>
#include <cmath>
#include <new>
#include <optional>
#include <string>

#include "document/PathText.h"
#include "document/VantoscopeDoc.h"
#include "picobject/Resample.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"
#include "view/ClipboardPaste.h"
#include "view/ImageOperations.h"
#include "view/ImagePrintout.h"
#include "view/PictureBitmap.h"
#include "view/PictureStatus.h"
#include "view/ViewGeometry.h"
#include "view/Zoom.h"

int g_bInTimer = 0;

namespace {

constexpr int kInfoTimerId = 3565;
constexpr int kInfoTimerMs = 500;
constexpr int kFrameTimerId = 3566;
// Display bitmaps stay well below the X server's 32767-pixel limit.
constexpr int kTileSide = 4096;

view::Size PictureSize(PicHandle h) { return {GetWidth(h), GetHeight(h)}; }

}  // namespace

wxBEGIN_EVENT_TABLE(CImageView, wxScrolledCanvas)
    EVT_PAINT(CImageView::OnPaint)
    EVT_SIZE(CImageView::OnSize)
    EVT_SET_FOCUS(CImageView::OnSetFocus)
    EVT_TIMER(kInfoTimerId, CImageView::OnTimer)
    EVT_TIMER(kFrameTimerId, CImageView::OnFrameTimer)
    EVT_MENU(res::ID_IMAGE_TO_FRAME, CImageView::OnImageToFrame)
    EVT_UPDATE_UI(res::ID_IMAGE_TO_FRAME, CImageView::OnUpdateImageToFrame)
    EVT_MENU(res::ID_FILE_PRINT, CImageView::OnFilePrint)
    EVT_MENU(res::ID_COLOR_DEPTH, CImageView::OnColorDepth)
    EVT_MENU(res::ID_REVERSE, CImageView::OnReverse)
    EVT_MENU(res::ID_INVERT, CImageView::OnInvert)
    EVT_MENU(res::ID_ROTATE, CImageView::OnRotate)
    EVT_MENU(res::ID_STRETCH, CImageView::OnStretch)
    EVT_MENU(res::ID_PALETTE_TYPE, CImageView::OnPaletteCreationType)
    EVT_UPDATE_UI(res::ID_COLOR_DEPTH, CImageView::OnUpdateOperation)
    EVT_UPDATE_UI(res::ID_REVERSE, CImageView::OnUpdateOperation)
    EVT_UPDATE_UI(res::ID_INVERT, CImageView::OnUpdateOperation)
    EVT_UPDATE_UI(res::ID_ROTATE, CImageView::OnUpdateOperation)
    EVT_UPDATE_UI(res::ID_STRETCH, CImageView::OnUpdateOperation)
    EVT_UPDATE_UI(res::ID_PALETTE_TYPE, CImageView::OnUpdateOperation)
    EVT_MENU(res::ID_EDIT_UNDO, CImageView::OnUndo)
    EVT_MENU(res::ID_EDIT_REDO, CImageView::OnRedo)
    EVT_UPDATE_UI(res::ID_EDIT_UNDO, CImageView::OnUpdateUndo)
    EVT_UPDATE_UI(res::ID_EDIT_REDO, CImageView::OnUpdateRedo)
    EVT_MENU(res::ID_EDIT_COPY, CImageView::OnCopyToClipboard)
    EVT_UPDATE_UI(res::ID_EDIT_COPY, CImageView::OnUpdateCopy)
    EVT_MENU(res::ID_EDIT_PASTE, CImageView::OnPaste)
    EVT_RIGHT_DOWN(CImageView::OnRButtonDown)
    EVT_RIGHT_UP(CImageView::OnRButtonUp)
    EVT_CONTEXT_MENU(CImageView::OnContextMenu)
    EVT_MENU(res::ID_ADD_TO_FAVOURITES, CImageView::OnAddToFavourites)
    EVT_MENU(res::ID_COPY_TO_CLIPBOARD, CImageView::OnCopyToClipboard)
    EVT_MENU(res::ID_DISPLAY_CENTER, CImageView::OnDisplayCenter)
    EVT_MENU(res::ID_DISPLAY_TILE, CImageView::OnDisplayTile)
wxEND_EVENT_TABLE()

CImageView::CImageView(wxWindow* parent, CVantoscopeDoc* document, CPictureStatus* status,
                       std::unique_ptr<CImageLoader> loader, view::BackgroundWork work)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_pLoader(loader ? loader.release() : new CImageLoader), m_document(document), m_status(status),
      m_infoTimer(this, kInfoTimerId),
      m_encodePng(std::move(work.png)),
      m_frameTimer(this, kFrameTimerId),
      m_operations(new CImageOperations(
          this, *m_pLoader, [this] { ShowOperationResult(); },
          [this] {
              CompleteLoad();
              HoldFrameShown();
          },
          std::move(work.operation))) {
    // A fitted or zoomed out picture's display copy is made by the loader's worker, as the
    // screen shows it: the window thread neither resamples nor converts a still picture.
    m_pLoader->SetDisplayCopyMaker([](const picobject::Image& picture, CImageLoader::Box window) {
        const view::Size size = window.actualSize ? view::Size{window.width, window.height}
                                                  : view::FitSize({picture.width, picture.height},
                                                                  {window.width, window.height});
        // None at its own size, nor of a quick look's rows not decoded yet (the full picture follows).
        if (size == view::Size{picture.width, picture.height} || !picture.FullyWritten()) return picobject::Image();
        return view::ShownPixels(picobject::Stretched(picture, size.width, size.height));
    });
    SetBackgroundStyle(wxBG_STYLE_PAINT);
    SetBackgroundColour(*wxWHITE);
    SetVirtualSize(100, 100);
    m_infoTimer.Start(kInfoTimerMs);
}

// The loader's worker is stopped and joined before the window it reports to goes away.
CImageView::~CImageView() {
    m_infoTimer.Stop();
    EndPlayback();
    delete m_operations;
    delete m_pLoader;
}

void CImageView::RequestLoad(const wxString& path) {
    // A large JPEG shows first as a quick look for the window: fitted, decoded at a reduced
    // scale; at actual size, the part the window shows, when it shows the picture's top left
    // corner (a new picture keeps the scroll bars' place).
    const view::Size client = DeviceClientSize();
    CImageLoader::Box window{client.width, client.height, !m_bFitToWindow};
    if (window.actualSize && GetViewStart() != wxPoint(0, 0)) window = {0, 0, false};
    // What was said about the picture before is not about the one coming, nor are its steps.
    if (m_status) m_status->ShowPictureMessage({});
    m_operations->History().Clear();
    // The frame shown stays until the next picture takes its place; no more are decoded.
    EndPlayback();
    // The worker's news is handled on the window thread; a picture kept from before comes at
    // once, on this thread.
    m_pLoader->RequestLoad(
        document::PathFromWx(path),
        [this](const CImageLoader::PassResult&) {
            if (wxThread::IsMain())
                OnLoadFinished();
            else
                CallAfter(&CImageView::OnLoadFinished);
        },
        window);
}

void CImageView::CompleteLoad() {
    if (!m_pLoader->FullPictureComing()) return;
    const wxBusyCursor busy;
    if (m_pLoader->WaitForFullPicture()) OnLoadFinished();
}

// Several passes may have finished by now: the latest is shown, once.
void CImageView::OnLoadFinished() {
    if (m_pLoader->AdoptLoaded()) {
        if (m_pLoader->m_bError) wxBell();
        // Every new picture comes at actual size (or fitted); a zoom was a look at the last one.
        m_zoom = 1;
        m_operations->PictureReplaced();
        m_frame = {};
        PictureChanged();
        ShowReducedNote();
        StartPlayback();
    }
    Refresh();
    Update();
    // Every finished load brings the main window to the front, also during a slide show; not
    // before the window is first shown, which would show it early.
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    if (frame && frame->IsShown()) {
        if (frame->IsIconized()) frame->Iconize(false);
        frame->Raise();
    }
    SetFocus();
}

// The first pane says when the picture shown is smaller than its file; the next picture takes
// the note away.
void CImageView::ShowReducedNote() {
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxFrame);
    if (!frame || !frame->GetStatusBar()) return;
    const std::string note = m_pLoader->ReducedNote();
    if (!note.empty())
        frame->SetStatusText(document::ShownText(note), 0);
    else if (m_bReducedNoteShown)
        frame->SetStatusText(res::kIdleMessage, 0);
    m_bReducedNoteShown = !note.empty();
}

void CImageView::PictureChanged() {
    m_bitmapStale = true;
    Refresh();
}

void CImageView::UpdateScrollSize() {
    const wxSize size = LogicalSize(view::ZoomedSize(PictureSize(m_pLoader->m_hImage), m_zoom));
    // A line is a hundredth of the picture, as the view always scrolled.
    SetScrollRate(std::max(1, size.x / 100), std::max(1, size.y / 100));
    SetVirtualSize(size);
}

double CImageView::DeviceScale() const { return std::max(1.0, GetContentScaleFactor()); }

view::Size CImageView::DeviceClientSize() const {
    const wxSize client = GetClientSize();
    const double scale = DeviceScale();
    return {static_cast<int>(std::lround(client.x * scale)), static_cast<int>(std::lround(client.y * scale))};
}

wxPoint CImageView::DeviceScroll() const {
    const wxPoint scroll = CalcUnscrolledPosition(wxPoint(0, 0));
    const double scale = DeviceScale();
    return {static_cast<int>(std::lround(scroll.x * scale)), static_cast<int>(std::lround(scroll.y * scale))};
}

void CImageView::ScrollToDevice(wxPoint position) {
    int unitX = 1, unitY = 1;
    GetScrollPixelsPerUnit(&unitX, &unitY);
    const double scale = DeviceScale();
    // The nearest whole line: scrolling goes by lines of a hundredth of the picture.
    const auto line = [scale](int device, int unit) {
        return static_cast<int>(std::lround(std::max(0, device) / scale / std::max(1, unit)));
    };
    Scroll(line(position.x, unitX), line(position.y, unitY));
}

// The toolkit's size of so many screen pixels, rounded up so that the last one shows.
wxSize CImageView::LogicalSize(view::Size device) const {
    const double scale = DeviceScale();
    return {static_cast<int>(std::ceil(device.width / scale)), static_cast<int>(std::ceil(device.height / scale))};
}

const picobject::Image* CImageView::DrawnPicture(view::Size drawn) {
    const picobject::Image* picture = m_frame.empty() ? GetPicture(m_pLoader->m_hImage) : &m_frame;
    if (!picture || picture->empty()) return nullptr;
    if (m_bitmapStale) {
        m_scaled = {};
        m_tiles.clear();
        m_bitmapStale = false;
    }
    if (drawn == view::Size{picture->width, picture->height}) {
        m_scaled = {};
        return picture;
    }
    // An animation's frames come faster than the worker's copies would: each is resampled here.
    if (!m_frame.empty()) {
        if (m_scaled.width != drawn.width || m_scaled.height != drawn.height) {
            m_tiles.clear();
            m_scaled = picobject::Stretched(*picture, drawn.width, drawn.height);
        }
        return m_scaled.empty() ? nullptr : &m_scaled;
    }
    m_scaled = {};
    if (const picobject::Image* made = m_pLoader->DisplayCopy(); made && drawn == view::Size{made->width, made->height})
        return made;
    // Resampled by the loader's worker: the window thread never waits for it.
    const view::Size client = DeviceClientSize();
    const CImageLoader::Box window = m_bFitToWindow ? CImageLoader::Box{client.width, client.height, false}
                                                    : CImageLoader::Box{drawn.width, drawn.height, true};
    m_pLoader->RequestDisplayCopy(window, [this] { CallAfter(&CImageView::OnDisplayCopyMade); });
    return nullptr;
}

void CImageView::OnDisplayCopyMade() {
    if (m_pLoader->AdoptDisplayCopy()) Refresh();
}

const std::vector<CImageView::Tile>& CImageView::VisibleTiles(wxGraphicsRenderer& renderer,
                                                              const picobject::Image& source, view::Rect visible) {
    if (m_tiles.empty() || m_tilesSource != &source || m_tilesArea != visible ||
        m_tilesSize != view::Size{source.width, source.height}) {
        m_tiles.clear();
        const bool shownPixels = &source == m_pLoader->DisplayCopy();
        for (const view::Rect& r : view::Tiles(visible, kTileSide)) {
            wxGraphicsBitmap bitmap = view::ScreenBitmap(renderer, source, r, shownPixels);
            if (!bitmap.IsNull()) m_tiles.push_back({r, std::move(bitmap)});
        }
        m_tilesSource = &source;
        m_tilesArea = visible;
        m_tilesSize = {source.width, source.height};
    }
    return m_tiles;
}

void CImageView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    const view::Size clientSize = DeviceClientSize();
    PicHandle h = m_pLoader->m_hImage;
    // White, or what the window's background is set to (black in full screen).
    const wxBrush background(GetBackgroundColour());
    wxGraphicsContext* gc = dc.GetGraphicsContext();
    if (!IsLoaded(h) || !gc) {
        dc.SetBackground(background);
        dc.Clear();
        return;
    }
    // From here on in screen pixels: one picture pixel at actual size is one of them.
    const double deviceScale = DeviceScale();
    gc->Scale(1 / deviceScale, 1 / deviceScale);

    // Fit mode shows the picture at the size fitted from its own size; it keeps that size itself.
    const view::Size size = m_bFitToWindow ? view::FitSize(PictureSize(h), clientSize)
                                           : view::ZoomedSize(PictureSize(h), m_zoom);
    wxPoint scroll(0, 0);
    if (!m_bFitToWindow) {
        if (GetVirtualSize() != LogicalSize(size)) UpdateScrollSize();
        scroll = DeviceScroll();
    } else if (GetVirtualSize() != GetClientSize()) {
        // A fitted picture has nothing to scroll: no scroll bars left over from actual size.
        SetVirtualSize(GetClientSize());
    }
    const int ox = view::CentringOffset(size.width, clientSize.width);
    const int oy = view::CentringOffset(size.height, clientSize.height);
    // Enlarged, the picture's own size goes through the context's scale: only what shows is scaled.
    const bool enlarged = !m_bFitToWindow && m_zoom > 1;
    const double scale = enlarged ? m_zoom : 1;
    const view::Size drawn = enlarged ? PictureSize(h) : size;
    // Only what the window shows becomes bitmaps: a picture wider than an X pixmap may be is
    // drawn all the same, and a large one is not held twice at full size.
    if (const picobject::Image* source = DrawnPicture(drawn)) {
        const view::Rect visible = view::VisiblePart(drawn, scale, ox, oy, scroll.x, scroll.y, clientSize);
        gc->PushState();
        gc->Translate(ox - scroll.x, oy - scroll.y);
        gc->Scale(scale, scale);
        for (const Tile& tile : VisibleTiles(*gc->GetRenderer(), *source, visible))
            gc->DrawBitmap(tile.bitmap, tile.area.x, tile.area.y, tile.area.width, tile.area.height);
        gc->PopState();
    } else if (!m_tiles.empty() && m_tilesSize.width > 0 && m_tilesSize.height > 0) {
        // Until the picture at this size is made, the bitmaps of the size before stand in, scaled
        // the quick way: a window edge being dragged paints them at every size.
        gc->PushState();
        gc->Translate(ox - scroll.x, oy - scroll.y);
        gc->Scale(scale * drawn.width / m_tilesSize.width, scale * drawn.height / m_tilesSize.height);
        const wxInterpolationQuality quality = gc->GetInterpolationQuality();
        gc->SetInterpolationQuality(wxINTERPOLATION_FAST);
        for (const Tile& tile : m_tiles)
            gc->DrawBitmap(tile.bitmap, tile.area.x, tile.area.y, tile.area.width, tile.area.height);
        gc->SetInterpolationQuality(quality);
        gc->PopState();
    }

    gc->SetPen(*wxTRANSPARENT_PEN);
    gc->SetBrush(background);
    for (const view::Rect& r : view::Margins(size, clientSize)) gc->DrawRectangle(r.x, r.y, r.width, r.height);
}

void CImageView::OnSize(wxSizeEvent& event) {
    Refresh();
    event.Skip();
}

void CImageView::OnSetFocus(wxFocusEvent& event) {
    if (IsLoaded(m_pLoader->m_hImage)) Refresh();
    event.Skip();
}

void CImageView::OnTimer(wxTimerEvent&) {
    if (g_bInTimer) return;
    g_bInTimer = 1;
    if (m_status) m_status->UpdateImageInfo(this);
    m_operations->EndMessage();
    g_bInTimer = 0;
}

void CImageView::OnImageToFrame(wxCommandEvent&) {
    m_bFitToWindow = !m_bFitToWindow;
    m_zoom = 1;  // out of the fit at actual size
    Refresh();
}

// Available because the command has a handler (the menu lists it greyed until then); the check
// mark says whether the picture is fitted.
void CImageView::OnUpdateImageToFrame(wxUpdateUIEvent& event) {
    event.Enable(true);
    event.Check(m_bFitToWindow != 0);
}

void CImageView::OnFilePrint(wxCommandEvent&) {
    CompleteLoad();
    PicHandle h = m_pLoader->m_hImage;
    if (!IsLoaded(h)) return;
    wxPrinter printer;
    auto* frame = wxDynamicCast(wxGetTopLevelParent(this), wxTopLevelWindow);
    const picobject::Image& picture = m_frame.empty() ? *GetPicture(h) : m_frame;
    CImagePrintout printout(view::PictureToWxImage(picture), picture.pixelsPerInch,
                            frame ? frame->GetTitle() : wxString());
    printer.Print(this, &printout, true);
}

void CImageView::OnColorDepth(wxCommandEvent&) { m_operations->OnColorDepth(); }
void CImageView::OnReverse(wxCommandEvent&) { m_operations->OnReverse(); }
void CImageView::OnInvert(wxCommandEvent&) { m_operations->OnInvert(); }
void CImageView::OnRotate(wxCommandEvent&) { m_operations->OnRotate(); }
void CImageView::OnStretch(wxCommandEvent&) { m_operations->OnStretch(); }
void CImageView::OnPaletteCreationType(wxCommandEvent&) { m_operations->OnPaletteCreationType(); }

// Off while the loader decodes or an operation runs; with nothing loaded they do nothing.
void CImageView::OnUpdateOperation(wxUpdateUIEvent& event) { event.Enable(m_operations->CanRun()); }

view::UndoHistory& CImageView::UndoSteps() { return m_operations->History(); }

void CImageView::OnUndo(wxCommandEvent&) { m_operations->OnUndo(); }
void CImageView::OnRedo(wxCommandEvent&) { m_operations->OnRedo(); }
void CImageView::OnUpdateUndo(wxUpdateUIEvent& event) { event.Enable(m_operations->CanUndo()); }
void CImageView::OnUpdateRedo(wxUpdateUIEvent& event) { event.Enable(m_operations->CanRedo()); }
void CImageView::OnUpdateCopy(wxUpdateUIEvent& event) { event.Enable(IsLoaded(m_pLoader->m_hImage) != 0); }

// The changed picture shows at once, with its scrollable size and its figures in the panel.
void CImageView::ShowOperationResult() {
    // Whatever took the picture's place (an Undo) is a still.
    EndPlayback();
    m_frame = {};
    PictureChanged();
    if (!m_bFitToWindow) UpdateScrollSize();
    Update();
    if (m_status) m_status->UpdateImageInfo(this);
}

void CImageView::OnRButtonDown(wxMouseEvent& event) {
    view::SendToMainWindow(this, res::ID_SUSPEND_SLIDESHOW);
    event.Skip();
}

void CImageView::OnRButtonUp(wxMouseEvent& event) {
    view::PopupContextMenu(this, event.GetPosition());
    event.Skip();
}

// The menu key and Shift+F10 (no position) open the same menu over the middle of the picture;
// the mouse's own menu event is left to the button release.
void CImageView::OnContextMenu(wxContextMenuEvent& event) {
    if (event.GetPosition() != wxDefaultPosition) return;
    view::SendToMainWindow(this, res::ID_SUSPEND_SLIDESHOW);
    const wxSize client = GetClientSize();
    view::PopupContextMenu(this, wxPoint(client.x / 2, client.y / 2));
}

void CImageView::OnAddToFavourites(wxCommandEvent&) { view::AddToFavourites(m_places, m_pLoader->Path()); }

void CImageView::OnCopyToClipboard(wxCommandEvent&) {
    CompleteLoad();
    const std::unique_ptr<PicObject, decltype(&DeleteImageObject)> frame(FrameObject(), DeleteImageObject);
    view::CopyToClipboard(frame ? frame.get() : m_pLoader->m_hImage, m_encodePng);
}

// The clipboard's picture becomes the shown one, a picture of no file until Save As writes it;
// with none there, or none that can be read, the shown picture stays and the status bar says why.
void CImageView::OnPaste(wxCommandEvent&) {
    const wxBusyCursor busy;
    std::optional<view::OfferedPicture> offered = view::ReadClipboardPicture();
    if (!offered) {
        if (m_status) m_status->ShowPictureMessage(res::kNothingToPaste);
        return;
    }
    PicHandle pasted = InitImageObject();
    std::string problem;
    try {
        if (!LoadBytes(pasted, offered->bytes)) problem = GetLoadProblem(pasted);
    } catch (const std::bad_alloc&) {
        problem = "not enough memory";
    }
    if (!problem.empty()) {
        if (m_status) m_status->ShowPictureMessage(wxString::Format(res::kPasteUnreadable, document::ShownText(problem)));
        DeleteImageObject(pasted);
        return;
    }
    EndPlayback();
    m_frame = {};
    m_operations->History().Clear();
    m_operations->PictureReplaced();
    m_pLoader->ShowUnsaved(pasted);
    m_zoom = 1;
    if (m_document) m_document->ShowUnsaved(res::kPastedTitle);
    ShowReducedNote();
    if (m_status) m_status->ShowPictureMessage(res::kPastedMessage);
    ShowOperationResult();
}

// A failure stays until the next picture or the next wallpaper that works.
void CImageView::OnDisplayCenter(wxCommandEvent&) {
    const wxString failure = view::SetAsWallpaper(m_places, m_pLoader->Path(), 0);
    if (m_status) m_status->ShowPictureMessage(failure);
}

void CImageView::OnDisplayTile(wxCommandEvent&) {
    const wxString failure = view::SetAsWallpaper(m_places, m_pLoader->Path(), 1);
    if (m_status) m_status->ShowPictureMessage(failure);
}

void CImageView::StartPlayback() {
    std::string path;
    if (!GetAnimationSource(m_pLoader->m_hImage, &path)) return;
    m_playback = std::make_unique<document::FramesAhead>(path, [this] { CallAfter(&CImageView::OnFrameReady); });
    ShowNextFrame();
}

void CImageView::EndPlayback() {
    m_frameTimer.Stop();
    m_frameDue = false;
    m_playback.reset();
}

// The frame due shows for its delay; one not decoded yet shows when it is (OnFrameReady).
void CImageView::ShowNextFrame() {
    m_frameDue = false;
    if (!m_playback) return;
    // The picture went (to the Trash, say) with nothing in its place.
    if (!IsLoaded(m_pLoader->m_hImage)) {
        EndPlayback();
        m_frame = {};
        return;
    }
    std::optional<document::FramesAhead::Frame> frame = m_playback->TakeNext();
    if (!frame) {
        // Played through: the last frame stays.
        if (m_playback->Ended())
            m_playback.reset();
        else
            m_frameDue = true;
        return;
    }
    m_frame = std::move(frame->picture);
    PictureChanged();
    m_frameTimer.StartOnce(frame->delayMs);
}

void CImageView::OnFrameTimer(wxTimerEvent&) { ShowNextFrame(); }

void CImageView::OnFrameReady() {
    if (m_frameDue) ShowNextFrame();
}

PicHandle CImageView::FrameObject() const {
    if (m_frame.empty()) return nullptr;
    PicHandle still = CopyImageObject(m_pLoader->m_hImage);
    PutPicture(still, m_frame);
    return still;
}

void CImageView::HoldFrameShown() {
    PicHandle still = FrameObject();
    if (!still) return;
    EndPlayback();
    m_frame = {};
    m_pLoader->ReplaceShown(still);
    PictureChanged();
    if (m_status) m_status->ShowPictureMessage(res::kAnimationStopped);
}
