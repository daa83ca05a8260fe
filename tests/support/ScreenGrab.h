#pragma once
// What the X server shows in a rectangle of the screen, read back through ImageMagick's import.
#include <wx/gdicmn.h>
#include <wx/image.h>

#include <cstdio>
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

// What tesseract reads in a rectangle of the screen, as one line of text (enlarged first: status
// bar and menu fonts are small for it); empty when nothing could be read.
inline std::string ReadScreenText(const wxRect& area, const std::string& shotFile) {
    if (!GrabScreen(area, shotFile).IsOk()) return {};
    const std::string enlarge = "convert '" + shotFile + "' -resize 400% -colorspace gray '" + shotFile + "'";
    if (std::system(enlarge.c_str()) != 0) return {};
    std::FILE* ocr = popen(("tesseract --psm 7 '" + shotFile + "' - 2>/dev/null").c_str(), "r");
    if (!ocr) return {};
    std::string text;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, ocr)) text += buffer;
    pclose(ocr);
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    return text;
}
