/*
 * Shows a scroll bar, a label, OK and Cancel, and leaves the scrolling rules to ValueScroller.
 * Each bar event becomes an action for the scroller, whose position is then written back to the
 * bar and whose text goes to the label. The caller sets the title and label before ShowModal and
 * reads m_nValue once it has returned wxID_OK.
 */
#include "document/ValueDialog.h"

#include <wx/button.h>
#include <wx/sizer.h>

namespace {

constexpr int kScrollId = 1003;
constexpr int kLabelId = 1004;

}  // namespace

CValueDialog::CValueDialog(wxWindow* parent)
    : wxDialog(parent, wxID_ANY, wxString()),
      m_scroll(new wxScrollBar(this, kScrollId, wxDefaultPosition, wxSize(-1, 150), wxSB_VERTICAL)),
      m_text(new wxStaticText(this, kLabelId, wxString(), wxDefaultPosition, wxSize(110, -1))) {
    auto* buttons = new wxBoxSizer(wxVERTICAL);
    buttons->Add(new wxButton(this, wxID_OK, "OK"), 0, wxEXPAND | wxBOTTOM, 5);
    buttons->Add(new wxButton(this, wxID_CANCEL, "Cancel"), 0, wxEXPAND);
    buttons->AddStretchSpacer();
    buttons->Add(m_text, 0, wxEXPAND);
    auto* row = new wxBoxSizer(wxHORIZONTAL);
    row->Add(m_scroll, 0, wxEXPAND | wxALL, 8);
    row->Add(buttons, 1, wxEXPAND | wxALL, 8);
    SetSizerAndFit(row);

    m_scroll->Bind(wxEVT_SCROLL_LINEUP, &CValueDialog::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_LINEDOWN, &CValueDialog::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_PAGEUP, &CValueDialog::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_PAGEDOWN, &CValueDialog::OnScroll, this);
    m_scroll->Bind(wxEVT_SCROLL_THUMBRELEASE, &CValueDialog::OnScroll, this);
    Bind(wxEVT_BUTTON, &CValueDialog::OnOK, this, wxID_OK);
}

// Positions 1..200 of the bar are wx's 0..199.
int CValueDialog::ShowModal() {
    SetTitle(m_szTitle);
    // A fresh scroller makes each showing start at position 100, the bar's 99, whatever was picked
    // before.
    m_scroller = document::ValueScroller();
    m_scroll->SetScrollbar(m_scroller.Position() - 1, 1, document::ValueScroller::kMax, 10, false);
    ShowLabel();
    CentreOnParent();
    return wxDialog::ShowModal();
}

void CValueDialog::ShowLabel() {
    m_text->SetLabel(wxString::FromUTF8(m_scroller.Label(m_szLabel.utf8_string())));
}

void CValueDialog::OnScroll(wxScrollEvent& event) {
    using Action = document::ValueScroller::Action;
    const wxEventType type = event.GetEventType();
    // Five event types are bound to this handler, so what is left over at the end is the thumb's
    // release.
    const Action action = type == wxEVT_SCROLL_LINEUP     ? Action::LineUp
                          : type == wxEVT_SCROLL_LINEDOWN ? Action::LineDown
                          : type == wxEVT_SCROLL_PAGEUP   ? Action::PageUp
                          : type == wxEVT_SCROLL_PAGEDOWN ? Action::PageDown
                                                          : Action::ThumbReleased;
    m_scroller.Scroll(action, event.GetPosition() + 1);
    // The bar may have moved by a step of its own; the scroller's position is the one that counts.
    m_scroll->SetThumbPosition(m_scroller.Position() - 1);
    ShowLabel();
}

void CValueDialog::OnOK(wxCommandEvent& event) {
    m_nValue = m_scroller.Confirm();
    // Lets the dialog's own OK handling run, which ends the modal loop. Cancel does not come here,
    // so m_nValue then keeps its earlier number.
    event.Skip();
}
