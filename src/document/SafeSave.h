#pragma once
// Writing a picture so that a failure never costs the file that was there.
#include <string>

#include "picobject/PicObject.h"

namespace document {

// Saves through a temporary file in the same folder (named with the same extension, so the
// library writes the same format), then renames it over `path`. On failure the old file is
// untouched, no temporary file stays, and `error` says why.
bool SavePictureSafely(PicHandle h, const std::string& path, std::string& error);

}  // namespace document
