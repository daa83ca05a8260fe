#pragma once
// File dialog filters: "description|pattern;pattern|...||" lists as the program writes them,
// turned into what the GTK file chooser matches as meant.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;  // trimmed, as written ("*.bmp", "*.BMP")
};

// Splits the list into its pairs; the empty pair that "||" ends the list with is dropped.
std::vector<FilterEntry> ParseDialogFilter(std::string_view filter);

// The same list as a wxFileDialog wildcard whose patterns match regardless of case ("*.BMP"
// becomes "*.[bB][mM][pP]") and carry no stray spaces: the GTK chooser matches patterns
// case-sensitively and literally, so "*.BMP" would hide every cat.bmp.
std::string CaseInsensitiveWildcard(std::string_view filter);

}  // namespace platform
