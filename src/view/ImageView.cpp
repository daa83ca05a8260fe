#include "view/ImageView.h"

#include <wx/dcbuffer.h>

#include "document/ImageLoader.h"

wxBEGIN_EVENT_TABLE(CImageView, wxScrolledCanvas)
    EVT_PAINT(CImageView::OnPaint)
wxEND_EVENT_TABLE()

CImageView::CImageView(wxWindow* parent, CVantoscopeDoc* document)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_pLoader(new CImageLoader), m_document(document) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

// The loader's worker is stopped and joined before the window it reports to goes away.
CImageView::~CImageView() { delete m_pLoader; }

void CImageView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}
