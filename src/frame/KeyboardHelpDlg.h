#pragma once
// Help, "Keyboard shortcuts" (F1): every key of the main window and what it does, the folder
// keys first, then the accelerator table.
#include <wx/dialog.h>
#include <wx/frame.h>

#include <utility>
#include <vector>

// One line per action: the keys (joined with ", ") and the action.
std::vector<std::pair<wxString, wxString>> KeyboardHelpRows();

class CKeyboardHelpDlg : public wxDialog {
public:
    explicit CKeyboardHelpDlg(wxWindow* parent);
};

// Shows the dialog on the Help command; the frame owns the binding.
void InstallKeyboardHelp(wxFrame* frame);
