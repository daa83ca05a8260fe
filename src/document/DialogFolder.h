#pragma once
// Where the Open and Save As dialogs start: in the shown picture's folder, else in the folder
// last used, kept while the program runs.
#include <string>

namespace document {

// The folder for a dialog to start in when `shownPath` is shown (empty: nothing is shown); empty
// when no folder was used yet. A shown picture's folder counts as used.
std::string DialogStartFolder(const std::string& shownPath);

// A path the user chose in a dialog: its folder is the last used.
void RememberDialogChoice(const std::string& chosenPath);

}  // namespace document
