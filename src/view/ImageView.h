#pragma once
// The client area of the main window, where the picture is shown.
#include <wx/scrolwin.h>

class CVantoscopeDoc;

class CImageView : public wxScrolledCanvas {
public:
    CImageView(wxWindow* parent, CVantoscopeDoc* document);

    CVantoscopeDoc* GetDocument() const { return m_document; }

private:
    void OnPaint(wxPaintEvent& event);

    CVantoscopeDoc* m_document;

    wxDECLARE_EVENT_TABLE();
};
