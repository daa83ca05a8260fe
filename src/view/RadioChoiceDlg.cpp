#include "view/RadioChoiceDlg.h"

#include <wx/button.h>
#include <wx/sizer.h>
#include <wx/statbox.h>

#include "resources/OperationDialogs.h"

CRadioChoiceDialog::CRadioChoiceDialog(wxWindow* parent, int id, const char* title, const char* group,
                                       std::span<const char* const> choices, int& selection)
    : wxDialog(parent, id, wxString::FromUTF8(title)), m_selection(selection) {
    auto* top = new wxBoxSizer(wxHORIZONTAL);
    auto* box = new wxStaticBoxSizer(wxVERTICAL, this, wxString::FromUTF8(group));
    for (std::size_t i = 0; i < choices.size(); ++i) {
        auto* button = new wxRadioButton(box->GetStaticBox(), res::IDC_RADIO_FIRST + static_cast<int>(i),
                                         wxString::FromUTF8(choices[i]), wxDefaultPosition, wxDefaultSize,
                                         i == 0 ? wxRB_GROUP : 0);
        m_buttons.push_back(button);
        box->Add(button, 0, wxALL, 4);
    }
    top->Add(box, 1, wxEXPAND | wxALL, 10);

    auto* buttons = new wxBoxSizer(wxVERTICAL);
    auto* ok = new wxButton(this, wxID_OK, wxString::FromUTF8(res::kOkButton));
    ok->SetDefault();
    buttons->Add(ok, 0, wxEXPAND | wxBOTTOM, 6);
    buttons->Add(new wxButton(this, wxID_CANCEL, wxString::FromUTF8(res::kCancelButton)), 0, wxEXPAND);
    top->Add(buttons, 0, wxTOP | wxRIGHT | wxBOTTOM, 10);
    SetSizerAndFit(top);
    CentreOnParent();
    // Return confirms the choice at once.
    ok->SetFocus();
}

bool CRadioChoiceDialog::TransferDataToWindow() {
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (static_cast<int>(i) == m_selection) m_buttons[i]->SetValue(true);
    return true;
}

bool CRadioChoiceDialog::TransferDataFromWindow() {
    m_selection = -1;
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        if (m_buttons[i]->GetValue()) m_selection = static_cast<int>(i);
    return true;
}
