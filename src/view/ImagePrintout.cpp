#include "view/ImagePrintout.h"

#include <algorithm>

#include <wx/dc.h>

namespace view {

PrintRect PlacePictureOnPage(const PrintPage& page, wxSize pixels, double pixelsPerInch) {
    if (pixelsPerInch <= 0) pixelsPerInch = kDefaultPixelsPerInch;
    const double areaWidth = std::max(0.0, page.width - page.left - page.right);
    const double areaHeight = std::max(0.0, page.height - page.top - page.bottom);
    double width = pixels.GetWidth() * 72 / pixelsPerInch;
    double height = pixels.GetHeight() * 72 / pixelsPerInch;
    if (width > 0 && height > 0) {
        const double shrink = std::min({1.0, areaWidth / width, areaHeight / height});
        width *= shrink;
        height *= shrink;
    }
    return {page.left + (areaWidth - width) / 2, page.top + (areaHeight - height) / 2, width, height};
}

}  // namespace view

CImagePrintout::CImagePrintout(wxImage picture, double pixelsPerInch, const wxString& title)
    : wxPrintout(title), m_picture(std::move(picture)), m_pixelsPerInch(pixelsPerInch) {}

void CImagePrintout::GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) {
    *minPage = *maxPage = *pageFrom = *pageTo = 1;
}

bool CImagePrintout::OnPrintPage(int) {
    wxDC* dc = GetDC();
    if (!dc || !m_picture.IsOk()) return false;
    int ppiX = 0, ppiY = 0;
    GetPPIPrinter(&ppiX, &ppiY);
    if (ppiX <= 0 || ppiY <= 0) return false;
    // Device pixels: the printable area starts at 0, the paper around it may reach further out.
    const wxRect paper = GetPaperRectPixels();
    int printableWidth = 0, printableHeight = 0;
    GetPageSizePixels(&printableWidth, &printableHeight);
    const double toPointsX = 72.0 / ppiX, toPointsY = 72.0 / ppiY;
    const auto margin = [](int border, double toPoints) { return std::max(view::kPrintMargin, border * toPoints); };
    const view::PrintPage page{paper.width * toPointsX,
                               paper.height * toPointsY,
                               margin(-paper.x, toPointsX),
                               margin(-paper.y, toPointsY),
                               margin(paper.GetRight() + 1 - printableWidth, toPointsX),
                               margin(paper.GetBottom() + 1 - printableHeight, toPointsY)};
    const view::PrintRect at = view::PlacePictureOnPage(page, m_picture.GetSize(), m_pixelsPerInch);
    // The picture's own pixels go to the printer, scaled there.
    dc->SetDeviceOrigin(wxRound(paper.x + at.x / toPointsX), wxRound(paper.y + at.y / toPointsY));
    dc->SetUserScale(at.width / toPointsX / m_picture.GetWidth(), at.height / toPointsY / m_picture.GetHeight());
    dc->DrawBitmap(wxBitmap(m_picture), 0, 0, false);
    return true;
}
