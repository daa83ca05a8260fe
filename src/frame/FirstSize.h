#pragma once
// The size the main window opens at: its usual client size, smaller where the screen's work area
// has no room for it.
#include <wx/gdicmn.h>

class wxFrame;

// The wanted client size, cut down so that the client area with what lies around it (the bars
// and, as far as they are known, the window's borders) fits inside the work area.
wxSize FirstClientSize(wxSize wanted, wxSize around, wxSize workArea);

// Gives `frame`, its bars made, the client size `wanted` or as much of it as its display's work
// area holds.
void SetFirstClientSize(wxFrame* frame, wxSize wanted);
