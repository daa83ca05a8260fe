#pragma once
// Printing the shown picture: as large as the page's margins allow, centred, proportions kept.
#include <wx/image.h>
#include <wx/print.h>

class CImagePrintout : public wxPrintout {
public:
    CImagePrintout(wxImage picture, const wxString& title);

    bool OnPrintPage(int page) override;
    bool HasPage(int page) override { return page == 1; }
    void GetPageInfo(int* minPage, int* maxPage, int* pageFrom, int* pageTo) override;

private:
    wxImage m_picture;
};
