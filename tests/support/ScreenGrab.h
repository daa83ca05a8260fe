#pragma once
// What the X server shows in a rectangle of the screen, read back through ImageMagick's import.
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdlib>
#include <string>

// shotFile is where the screenshot is kept; an invalid image when it could not be taken. The
// PNG handler must be registered.
inline wxImage GrabScreen(const wxRect& area, const std::string& shotFile) {
    const std::string command = "import -window root -crop " + std::to_string(area.width) + "x" +
                                std::to_string(area.height) + "+" + std::to_string(area.x) + "+" +
                                std::to_string(area.y) + " '" + shotFile + "'";
    wxImage image;
    if (std::system(command.c_str()) != 0 || !image.LoadFile(wxString::FromUTF8(shotFile), wxBITMAP_TYPE_PNG))
        return wxImage();
    return image;
}
