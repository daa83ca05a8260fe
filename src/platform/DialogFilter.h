#pragma once
// File dialog filters: "description|pattern;pattern|...||" lists as the program writes them,
// turned into what the GTK file chooser matches as meant.
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform {

struct FilterEntry {
    std::string description;
    std::vector<std::string> patterns;  // trimmed, as written ("*.bmp", "*.BMP")
};

// Splits the list into its pairs; the empty pair that "||" ends the list with is dropped.
std::vector<FilterEntry> ParseDialogFilter(std::string_view filter);

// Another spelling of a pattern: wherever the list names `pattern` (in any case), `alias` is
// matched beside it ("*.jpg" and "*.jpeg").
using PatternAlias = std::pair<const char*, const char*>;

// The same list as a wxFileDialog wildcard whose patterns match regardless of case ("*.BMP"
// becomes "*.[bB][mM][pP]") and carry no stray spaces: the GTK chooser matches patterns
// case-sensitively and literally, so "*.BMP" would hide every cat.bmp. The descriptions stay.
std::string CaseInsensitiveWildcard(std::string_view filter, std::span<const PatternAlias> aliases = {});

}  // namespace platform
