#pragma once
// Full screen: F11 or a double-click on the picture switches it on and off, Escape leaves it.
// The picture is shown on black with the menus and bars hidden, and the pointer hides after
// two seconds without moving over it.
#include <wx/frame.h>

class CImageView;

// The frame and its view own what is installed (their event tables hold it).
void InstallFullScreen(wxFrame* frame, CImageView* view);
