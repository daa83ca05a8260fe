#pragma once
// A dialog that asks for one of a few choices: a framed group of radio buttons, OK and Cancel.
// The choice is read as the 0-based index of the checked button, -1 when none is.
#include <wx/dialog.h>
#include <wx/radiobut.h>

#include <span>
#include <vector>

class CRadioChoiceDialog : public wxDialog {
protected:
    // `selection` is the derived dialog's member that the group is exchanged with.
    CRadioChoiceDialog(wxWindow* parent, int id, const char* title, const char* group,
                       std::span<const char* const> choices, int& selection);

    bool TransferDataToWindow() override;
    bool TransferDataFromWindow() override;

    std::vector<wxRadioButton*> m_buttons;  // in the order of their control ids

private:
    int& m_selection;
};
