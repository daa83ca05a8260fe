#pragma once
// The message for a file that cannot be opened as a picture.
#include <string>

#include "platform/RegularFile.h"

namespace document {

// The framework's text for the problem with the path in it ("%1 was not found."); a cause
// without a text of its own gets "Failed to open document." followed by the path and the
// system's reason ("... /a/loop.jpg: Too many levels of symbolic links").
std::string OpenFailureMessage(const std::string& path, const platform::RegularFile& file);

}  // namespace document
