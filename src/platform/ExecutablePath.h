#pragma once
// Where the running executable lives, and the name the settings are kept under.
#include <string>

namespace platform {

// Full path of the running executable (/proc/self/exe); empty if it cannot be read.
std::string ExecutablePath();
// The file name without folder and without its last extension ("kalidrome" for .../kalidrome).
std::string BaseNameWithoutExtension(const std::string& path);

}  // namespace platform
