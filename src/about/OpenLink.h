#pragma once
// Opening one of the program's links from a window: the desktop's default handler for it, and a
// message box when no program takes it.
#include <string>

class wxWindow;

namespace about {

// True when a handler was started; otherwise the user has been told why, over `parent`.
bool OpenLink(wxWindow* parent, const std::string& link);

}  // namespace about
