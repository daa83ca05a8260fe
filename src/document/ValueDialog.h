#pragma once
// A small dialog that picks a number with a vertical scroll bar (the JPEG quality).
#include <wx/dialog.h>
#include <wx/scrolbar.h>
#include <wx/stattext.h>

#include "document/SaveAsRules.h"

class CValueDialog : public wxDialog {
public:
    explicit CValueDialog(wxWindow* parent);

    int ShowModal() override;

    int m_nValue = 101;
    wxString m_szTitle = "Set Brightness";
    wxString m_szLabel = "Brightness";

private:
    void OnScroll(wxScrollEvent& event);
    void OnOK(wxCommandEvent& event);
    void ShowLabel();

    document::ValueScroller m_scroller;
    wxScrollBar* m_scroll;
    wxStaticText* m_text;
};
