#pragma once
// Enter on the shown picture shows its folder as a grid of thumbnails in the folder keys' order,
// the shown picture selected; Enter or a double-click on another opens it, Escape (or Enter
// without a move) goes back to the picture. The grid takes the view's place in the frame while
// it shows, and its workers stop when it goes. Meanwhile the file commands (Delete, Rename, Copy
// to, Move to, the cell's menu...) act on the selected file, and Undo takes back what they did;
// the commands on the hidden picture's pixels are off.
#include <string>

class CImageView;
class CVantoscopeDoc;
class wxFrame;

// All three outlive the grid (the document outlives the frame and the view).
void InstallFolderGrid(wxFrame* frame, CImageView* view, CVantoscopeDoc* document, const std::string& collectionDir);
