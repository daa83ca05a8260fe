#pragma once
// Printing the shown picture: at its own size when it fits inside the page's margins, shrunk to
// fit when it does not, centred, proportions kept.
#include <wx/gdicmn.h>
#include <wx/image.h>
#include <wx/print.h>

namespace view {

// Paper and rectangles in points (1/72 inch), from the paper's top left corner.
struct PrintPage {
    double width, height;
    double left, top, right, bottom;  // margins
};
struct PrintRect {
    double x, y, width, height;
};

// Blank space kept on each side of the paper, unless the printer's own border is wider.
constexpr double kPrintMargin = 36;
// Pictures whose file does not say their resolution.
constexpr double kDefaultPixelsPerInch = 96;

// Where a picture of `pixels` at `pixelsPerInch` (0 or less: unknown) goes on the page.
PrintRect PlacePictureOnPage(const PrintPage& page, wxSize pixels, double pixelsPerInch);

}  // namespace view

class CImagePrintout : public wxPrintout {
public:
    // pixelsPerInch: the file's resolution, 0 when it names none.
    CImagePrintout(wxImage picture, double pixelsPerInch, const wxString& title);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    wxImage m_picture;
    double m_pixelsPerInch;
};
