#pragma once
// Zoom of the view: + and - step it (Ctrl with the wheel too, around the pointer), 1 shows the
// actual size, 0 fits the picture to the window like "Image to frame"; dragging with the left
// button pans a picture larger than the window. The status bar's first pane says the zoom
// while it is not 100 %. Zoom is a view of the picture: the picture itself never changes.
#include <wx/frame.h>

class CImageView;

// The frame and its view own what is installed (their event tables hold it).
void InstallZoomControl(wxFrame* frame, CImageView* view);
