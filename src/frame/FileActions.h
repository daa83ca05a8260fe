#pragma once
// The commands on the shown file itself. Delete moves it to the Trash without a question and
// shows the folder's next picture (the previous one at the folder's end, nothing when none is
// left); Undo right after puts it back. Shift+Delete deletes it for good, after a question.
// The history and the recent files forget a file that went; collections keep their shortcuts.
class CImageView;
class CVantoscopeDoc;
class wxFrame;

// All three outlive the commands (the document outlives the frame, the view is the frame's).
void InstallFileActions(wxFrame* frame, CImageView* view, CVantoscopeDoc* document);
