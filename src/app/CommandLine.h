#pragma once
#include <string>

namespace app {

// The whole text after the program name is one path: several arguments are joined with single
// spaces (a path with spaces that reached us unquoted), one argument is taken as it is.
std::string JoinCommandLine(int argc, const char* const* argv);

}  // namespace app
