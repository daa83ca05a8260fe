#pragma once
// The client area of the main window, where the picture is shown.
#include <wx/scrolwin.h>

class CImageLoader;
class CVantoscopeDoc;

class CImageView : public wxScrolledCanvas {
public:
    CImageView(wxWindow* parent, CVantoscopeDoc* document);

    ~CImageView() override;

    CVantoscopeDoc* GetDocument() const { return m_document; }

    CImageLoader* m_pLoader;  // owns the shown picture

private:
    void OnPaint(wxPaintEvent& event);

    CVantoscopeDoc* m_document;

    wxDECLARE_EVENT_TABLE();
};
