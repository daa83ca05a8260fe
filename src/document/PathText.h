#pragma once
// File names are bytes, wxString holds text: a path crosses between the two only through these,
// so that bytes that are not UTF-8 (a Latin-1 name from an old disk) survive the trip, and what is
// shown of a path is readable text.
#include <wx/string.h>

#include <string>
#include <string_view>

namespace document {

// Lossless both ways: wxWidgets' file-name conversion keeps each byte that is not UTF-8 as a
// private-use character, as its file dialogs and drag and drop hand paths over.
wxString PathToWx(std::string_view path);
std::string PathFromWx(const wxString& path);

// For showing: bytes that are not UTF-8 as U+FFFD. ShownText is for messages (line breaks stay),
// ShownName for a name on one line (a title, a menu label: control characters replaced too).
wxString ShownText(std::string_view text);
wxString ShownName(std::string_view path);

// The path an editable box holds that was given ShownText(given): given itself while the text
// is unchanged (its shown form may have lost bytes), else the path typed.
std::string PathInBox(const wxString& text, const std::string& given);

}  // namespace document
