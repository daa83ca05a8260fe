#pragma once
// Desktop entry files (the freedesktop .desktop format) of type Application.
#include <string>
#include <vector>

namespace platform {

struct DesktopEntry {
    std::string name;
    std::string genericName;         // what kind of program it is ("Image Viewer")
    std::string executable;          // full path of the program
    std::string fieldCode = "%f";    // what the launcher puts after it
    std::string icon;
    std::vector<std::string> mimeTypes;
    std::vector<std::string> categories;  // of the application menus
    bool noDisplay = false;
};

// One argument of an Exec line: quoted (with \ " ` $ escaped) when it holds a reserved character,
// and with % doubled so that it is never read as a field code. Before the string escapes of the
// file, which EntryText applies.
std::string QuoteExecArgument(const std::string& argument);
// A string value as it is written in the file (\\, \n, \t, \r, and \s for a leading space).
std::string EscapeEntryValue(const std::string& value);
// The whole file.
std::string EntryText(const DesktopEntry& entry);

}  // namespace platform
