#pragma once
// The client area of the main window: the shown picture, at actual size (centred on white,
// scrolled when larger) or fitted to the window.
#include <wx/bitmap.h>
#include <wx/scrolwin.h>
#include <wx/timer.h>

#include "document/ImageLoader.h"
#include "document/PictureDisplay.h"

class CPictureStatus;
class CVantoscopeDoc;

class CImageView : public wxScrolledCanvas, public CPictureDisplay {
public:
    // status shows the picture's information; it outlives the view (it is the parent window).
    CImageView(wxWindow* parent, CVantoscopeDoc* document, CPictureStatus* status);
    ~CImageView() override;

    CVantoscopeDoc* GetDocument() const { return m_document; }

    // Asks the loader for a file; the view repaints when the pass is done.
    void RequestLoad(const wxString& path) override;
    CImageLoader& Loader() override { return *m_pLoader; }
    // To be called after anything changed the picture in place (operations, a reload).
    void PictureChanged() override;
    // The scrollable size follows the picture's present size.
    void UpdateScrollSize();

    CImageLoader* m_pLoader;  // owns the shown picture
    int m_bFitToWindow = 0;
    double m_zoom = 1;  // the scale of the picture when not fitted

private:
    void OnLoadFinished(const CImageLoader::PassResult& result);
    void OnPaint(wxPaintEvent& event);
    void OnSize(wxSizeEvent& event);
    void OnSetFocus(wxFocusEvent& event);
    void OnTimer(wxTimerEvent& event);
    void OnImageToFrame(wxCommandEvent& event);
    void OnUpdateImageToFrame(wxUpdateUIEvent& event);
    void OnFilePrint(wxCommandEvent& event);

    // The display copy at the size the picture is shown, remade only when the picture or that
    // size changed.
    const wxBitmap& Bitmap(int width, int height);

    CVantoscopeDoc* m_document;
    CPictureStatus* m_status;
    wxTimer m_infoTimer;  // refreshes the status bar's picture information
    wxBitmap m_bitmap;  // the display copy: the picture as drawn; the picture itself never changes
    bool m_bitmapStale = true;

    wxDECLARE_EVENT_TABLE();
};

// Guards the information refresh of the view's timer against re-entry.
extern int g_bInTimer;
