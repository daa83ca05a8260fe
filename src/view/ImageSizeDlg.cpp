/*
 * Asks for a picture's width and height in two text fields. wxWidgets calls TransferDataToWindow
 * as the dialog opens, so the caller fills the public members before that. OK calls
 * TransferDataFromWindow, where a false result keeps the dialog open; ReadSide leaves judging each
 * text to view::CheckSide.
 */
#include "view/ImageSizeDlg.h"

#include <wx/button.h>
#include <wx/msgdlg.h>
#include <wx/sizer.h>

#include "resources/OperationDialogs.h"
#include "resources/Strings.h"
#include "view/OperationRules.h"

CImageSizeDialog::CImageSizeDialog(wxWindow* parent)
    : wxDialog(parent, res::IDD_IMAGE_SIZE, wxString::FromUTF8(res::kImageSizeTitle)) {
    auto* top = new wxBoxSizer(wxVERTICAL);
    m_currentSize = new wxStaticText(this, res::IDC_CURRENT_SIZE, wxString());
    top->Add(m_currentSize, 0, wxEXPAND | wxALL, 10);

    auto* fields = new wxFlexGridSizer(2, 6, 8);
    fields->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(res::kWidthLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_width = new wxTextCtrl(this, res::IDC_WIDTH);
    fields->Add(m_width, 1, wxEXPAND);
    fields->Add(new wxStaticText(this, wxID_ANY, wxString::FromUTF8(res::kHeightLabel)), 0, wxALIGN_CENTER_VERTICAL);
    m_height = new wxTextCtrl(this, res::IDC_HEIGHT);
    fields->Add(m_height, 1, wxEXPAND);
    fields->AddGrowableCol(1);
    top->Add(fields, 0, wxEXPAND | wxLEFT | wxRIGHT, 10);

    auto* buttons = new wxBoxSizer(wxHORIZONTAL);
    // The standard ids let wxDialog handle both buttons itself; Cancel transfers nothing, so the
    // members keep their values.
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(res::kOkButton));
    ok->SetDefault();
    buttons->Add(ok, 0, wxRIGHT, 8);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8(res::kCancelButton)));
    top->Add(buttons, 0, wxALIGN_RIGHT | wxALL, 10);
    SetSizerAndFit(top);
    CentreOnParent();
}

bool CImageSizeDialog::TransferDataToWindow() {
    // ChangeValue, unlike SetValue, sends no text-changed event.
    m_width->ChangeValue(wxString::Format("%d", m_nWidth));
    m_height->ChangeValue(wxString::Format("%d", m_nHeight));
    m_currentSize->SetLabel(m_strCurrentSize);
    // The constructor fitted the window around an empty size label, so it is laid out and fitted
    // again for the real text.
    Layout();
    GetSizer()->Fit(this);
    m_width->SetFocus();
    m_width->SelectAll();
    return true;
}

// Width, then height: the first bad one is reported and nothing is taken.
bool CImageSizeDialog::TransferDataFromWindow() {
    int width = 0, height = 0;
    // Reading into locals keeps the members consistent: with 300 and then "abc", m_nWidth does not
    // become 300. The || stops at a bad width, so one message appears at most.
    if (!ReadSide(m_width, width) || !ReadSide(m_height, height)) return false;
    m_nWidth = width;
    m_nHeight = height;
    return true;
}

bool CImageSizeDialog::ReadSide(wxTextCtrl* field, int& value) {
    const view::SideCheck check = view::CheckSide(field->GetValue().utf8_string());
    if (check.value) {
        value = *check.value;
        return true;
    }
    wxMessageBox(wxString::FromUTF8(check.message), wxString::FromUTF8(res::IDS_APP_TITLE.text),
                 wxOK | wxICON_EXCLAMATION, this);
    // Done after the message box closes, so typing replaces the refused text.
    field->SetFocus();
    field->SelectAll();
    return false;
}
