#pragma once
// The client area of the main window: the shown picture, at actual size (centred on white,
// scrolled when larger) or fitted to the window.
#include <wx/graphics.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include <memory>
#include <vector>

#include "document/FramesAhead.h"
#include "document/ImageLoader.h"
#include "document/PictureDisplay.h"
#include "picobject/Image.h"
#include "view/ClipboardPicture.h"
#include "view/OperationWorker.h"
#include "view/UndoHistory.h"
#include "view/ViewContextMenu.h"
#include "view/ViewGeometry.h"

class CImageOperations;
class CPictureStatus;
class CVantoscopeDoc;

namespace view {
// What the view's commands do on worker threads: the Operations menu's pixel work and the
// clipboard's PNG.
struct BackgroundWork {
    COperationWorker::Operation operation = Apply;
    ClipboardPicture::PngEncoder png = ClipboardPicture::FastPng();
};
}  // namespace view

class CImageView : public wxScrolledCanvas, public CPictureDisplay {
public:
    // status shows the picture's information; it outlives the view (it is the parent window).
    // The loader may come made, already reading the first file; without one the view makes it.
    CImageView(wxWindow* parent, CVantoscopeDoc* document, CPictureStatus* status,
               std::unique_ptr<CImageLoader> loader = {}, view::BackgroundWork work = {});
    ~CImageView() override;

    CVantoscopeDoc* GetDocument() const { return m_document; }

    // Asks the loader for a file; the view repaints when the pass is done.
    void RequestLoad(const wxString& path) override;
    CImageLoader& Loader() override { return *m_pLoader; }
    // Shown a quick look, waits for the full picture and shows it.
    void CompleteLoad() override;
    // To be called after anything changed the picture in place (operations, a reload).
    void PictureChanged() override;
    // The animation's frame on screen while it plays (or the last, once it played through).
    const picobject::Image* FrameShown() const override { return m_frame.empty() ? nullptr : &m_frame; }
    // The scrollable size follows the picture's present size.
    void UpdateScrollSize();
    // The picture is placed in the screen's own pixels: the toolkit's units are this many of
    // them (2 at GDK_SCALE=2). The zoom and the fitted size are of screen pixels.
    double DeviceScale() const;
    view::Size DeviceClientSize() const;
    // The scroll position in screen pixels, and the scroll that shows a position so given.
    wxPoint DeviceScroll() const;
    void ScrollToDevice(wxPoint position);

    // Where the context menu's commands write; the main window hands them over once.
    void SetContextMenuPlaces(view::ContextMenuPlaces places) { m_places = std::move(places); }
    // What Undo and Redo go through; cleared whenever another picture is asked for.
    view::UndoHistory& UndoSteps();

    CImageLoader* m_pLoader;  // owns the shown picture
    int m_bFitToWindow = 0;
    double m_zoom = 1;  // the scale of the picture when not fitted

private:
    wxSize LogicalSize(view::Size device) const;
    void OnLoadFinished();
    void ShowReducedNote();
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnImageToFrame(wxCommandEvent& event);
    void OnUpdateImageToFrame(wxUpdateUIEvent& event);
    void OnFilePrint(wxCommandEvent& event);
    void OnColorDepth(wxCommandEvent& event);
    void OnReverse(wxCommandEvent& event);
    void OnInvert(wxCommandEvent& event);
    void OnRotate(wxCommandEvent& event);
    void OnStretch(wxCommandEvent& event);
    void OnPaletteCreationType(wxCommandEvent& event);
    void OnUpdateOperation(wxUpdateUIEvent& event);
    void OnUndo(wxCommandEvent& event);
    void OnRedo(wxCommandEvent& event);
    void OnUpdateUndo(wxUpdateUIEvent& event);
    void OnUpdateRedo(wxUpdateUIEvent& event);
    void OnUpdateCopy(wxUpdateUIEvent& event);
    void ShowOperationResult();
    // Playback of an animated picture: started when one is adopted, ended (its frames freed)
    // when another is asked for. An operation keeps the frame shown as the picture and stops.
    void StartPlayback();
    void EndPlayback();
    void ShowNextFrame();
    void OnFrameTimer(wxTimerEvent& event);
    void OnFrameReady();
    void HoldFrameShown();
    // A new object holding the frame shown (the caller's), null when no animation plays.
    PicHandle FrameObject() const;
    // The context menu: held slide show from the press, the menu on the release.
    void OnRButtonDown(wxMouseEvent& event);
    void OnRButtonUp(wxMouseEvent& event);
    void OnContextMenu(wxContextMenuEvent& event);
    void OnAddToFavourites(wxCommandEvent& event);
    void OnCopyToClipboard(wxCommandEvent& event);
    void OnPaste(wxCommandEvent& event);
    void OnDisplayCenter(wxCommandEvent& event);
    void OnDisplayTile(wxCommandEvent& event);

    // A bitmap of one part of the picture as drawn.
    struct Tile {
        view::Rect area;  // in the drawn picture's pixels
        wxGraphicsBitmap bitmap;  // made once: a wxBitmap would be converted at every paint
    };
    // The picture at the size it is drawn: itself, or the loader's copy resampled to that size.
    // Null when there is none yet (the worker is asked for it) or no picture.
    const picobject::Image* DrawnPicture(view::Size drawn);
    void OnDisplayCopyMade();
    // Bitmaps of the part of `source` the window shows, remade when that part changed.
    const std::vector<Tile>& VisibleTiles(wxGraphicsRenderer& renderer, const picobject::Image& source,
                                          view::Rect visible);

    CVantoscopeDoc* m_document;
    CPictureStatus* m_status;
    wxTimer m_infoTimer;  // refreshes the status bar's picture information
    // The display bitmaps; the picture itself never changes for them.
    picobject::Image m_scaled;  // an animation's frame resampled to the size drawn, when that is not its own
    std::vector<Tile> m_tiles;  // bitmaps of what shows
    const picobject::Image* m_tilesSource = nullptr;
    view::Rect m_tilesArea;
    view::Size m_tilesSize;
    bool m_bitmapStale = true;
    bool m_bReducedNoteShown = false;
    view::ClipboardPicture::PngEncoder m_encodePng;
    std::unique_ptr<document::FramesAhead> m_playback;
    picobject::Image m_frame;  // the frame shown, empty when no animation plays
    wxTimer m_frameTimer;
    bool m_frameDue = false;  // the next frame's time came before the frame: shown when decoded
    CImageOperations* m_operations;  // the Operations menu's commands on the loader's picture
    view::ContextMenuPlaces m_places;

    wxDECLARE_EVENT_TABLE();
};

// Guards the information refresh of the view's timer against re-entry.
extern int g_bInTimer;
