#pragma once
// The main window is never laid out smaller than its bars, panes and scroll bars can be. Below
// that GTK squeezes them under their least sizes and complains. A window manager holds a window to
// the least size it asks for; without one any program may resize the window to anything: such a
// size is refused and the window takes its least size instead.
class wxFrame;
class wxWindow;

// The least size leaves room for the menu bar and the toolbar as they are, the status bar's panes
// of fixed width and, in the client area, for both scroll bars of `view` at their least lengths.
void KeepLeastSize(wxFrame* frame, wxWindow* view);
