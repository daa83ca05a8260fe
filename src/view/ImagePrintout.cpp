#include "view/ImagePrintout.h"

#include <wx/dc.h>

CImagePrintout::CImagePrintout(wxImage picture, const wxString& title)
    : wxPrintout(title), m_picture(std::move(picture)) {}

void CImagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CImagePrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc || !m_picture.IsOk()) return false;
    // The picture in its own pixels, scaled as a whole to the page inside its margins.
    FitThisSizeToPageMargins(m_picture.GetSize(), wxPageSetupDialogData());
    const wxRect area = GetLogicalPageMarginsRect(wxPageSetupDialogData());
    const int x = area.x + (area.width - m_picture.GetWidth()) / 2;
    const int y = area.y + (area.height - m_picture.GetHeight()) / 2;
    dc->DrawBitmap(wxBitmap(m_picture), x, y, false);
    return true;
}
