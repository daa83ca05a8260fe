#pragma once
// Desktop entry files (the freedesktop .desktop format) of type Application, and where the
// desktop looks for them.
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
    std::vector<std::string> keywords;    // other words the menus' search finds it by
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

// The absolute folders of a colon-separated search path of the base-directory scheme
// ($XDG_DATA_DIRS, $XDG_CONFIG_DIRS), or of fallback when the variable names none.
std::vector<std::string> XdgSearchPath(const char* variable, const char* fallback);
// The names of the running desktop, lowercase ("gnome"), from $XDG_CURRENT_DESKTOP.
std::vector<std::string> CurrentDesktops();
// Where desktop entries are installed, the most important first: $XDG_DATA_HOME/applications,
// then applications in each of $XDG_DATA_DIRS.
std::vector<std::string> ApplicationFolders();
// Whether a desktop file id names an entry in one of those folders; "vendor-app.desktop" may
// also be vendor/app.desktop there.
bool IsInstalledEntry(const std::string& desktopId);

}  // namespace platform
