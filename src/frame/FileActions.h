#pragma once
// The commands on the shown file itself. Delete moves it to the Trash without a question and
// shows the folder's next picture (the previous one at the folder's end, nothing when none is
// left); Undo right after puts it back. Shift+Delete deletes it for good, after a question.
// The history and the recent files forget a file that went; collections keep their shortcuts.
// Rename (F2) gives the file another name in its folder; the title, the history, the recent files
// and the shortcuts of the collections under collectionDir follow it, and Undo gives the old name
// back. Copy to... and Move to... put the file into a folder the user chooses, by the rules of the
// collection transfers (a taken name gets a number, nothing is replaced or left half-written); a
// moved file is followed like a renamed one, and Undo moves it back. Open With... starts a
// program the desktop offers for the file's type on it; Show in folder has the file manager show
// it in its folder. Properties (Alt+Return) lists what the file says about itself.
#include <string>

class CImageView;
class CVantoscopeDoc;
class wxFrame;

// All three outlive the commands (the document outlives the frame, the view is the frame's).
void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir);
