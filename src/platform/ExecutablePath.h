#pragma once
// Where the program's own executable lives, and the name the settings are kept under.
#include <string>

namespace platform {

// The program's own executable: what the settings are named after, what the desktop entries and
// the program's own starts run. The running executable (/proc/self/exe), unless AdoptLauncher
// took the launcher that started it; empty if it cannot be read.
std::string ExecutablePath();
// The running executable itself (/proc/self/exe), whoever started it; empty if it cannot be read.
std::string RunningExecutablePath();
// The viewer, started by the launcher beside it with the launcher's full path as argv[0], takes
// that path as the program's own executable from then on. Only a path that really is such a
// launcher is taken: absolute, an executable regular file in the running executable's own folder
// (or in the folder from which viewerFolder, relative, leads to it: the installed layout), and
// not the running executable. Returns whether it was taken. Call before any other thread runs.
bool AdoptLauncher(const char* argv0, const std::string& viewerFolder);
// The file name without folder and without its last extension ("kalidrome" for .../kalidrome).
std::string BaseNameWithoutExtension(const std::string& path);

}  // namespace platform
