#include "view/ImageView.h"

#include <wx/dcbuffer.h>

wxBEGIN_EVENT_TABLE(CImageView, wxScrolledCanvas)
    EVT_PAINT(CImageView::OnPaint)
wxEND_EVENT_TABLE()

CImageView::CImageView(wxWindow* parent, CVantoscopeDoc* document)
    : wxScrolledCanvas(parent, wxID_ANY, wxDefaultPosition, wxDefaultSize, wxHSCROLL | wxVSCROLL),
      m_document(document) {
    SetBackgroundStyle(wxBG_STYLE_PAINT);
}

void CImageView::OnPaint(wxPaintEvent&) {
    wxAutoBufferedPaintDC dc(this);
    dc.SetBackground(*wxWHITE_BRUSH);
    dc.Clear();
}
