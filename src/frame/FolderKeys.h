#pragma once
// The keys that step through the shown file's folder: Right, Space and Page Down the next
// picture, Left, BackSpace and Page Up the previous, Home and End the first and the last.
// They act where the keyboard focus is after a load, the view; with Ctrl, Alt or Shift they are
// left to the accelerators and the view.
#include <span>

#include "document/FolderNeighbours.h"

class CImageView;
class CVantoscopeDoc;

struct FolderKey {
    int key;  // a wxKeyCode
    document::FolderStep step;
};
// Every folder key, in the order the keyboard help lists them.
std::span<const FolderKey> FolderKeyTable();

// Both outlive the view's key handling (the document outlives the frame and the view).
void InstallFolderKeys(CImageView* view, CVantoscopeDoc* document);
