#pragma once
// The keys that step through the shown file's folder: Right, Space and Page Down the next
// picture, Left, BackSpace and Page Up the previous, Home and End the first and the last.
// They act where the keyboard focus is after a load, the view; with Ctrl, Alt or Shift they are
// left to the accelerators and the view.
class CImageView;
class CVantoscopeDoc;

// Both outlive the view's key handling (the document outlives the frame and the view).
void InstallFolderKeys(CImageView* view, CVantoscopeDoc* document);
