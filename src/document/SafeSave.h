#pragma once
// Writing a picture so that a failure never costs the file that was there.
#include <cstdint>
#include <span>
#include <string>

#include "picobject/PicObject.h"

namespace document {

// Encodes the picture in the format the extension of `path` names, writes it into a new file in
// the same folder (unnamed until it is complete where the file system allows it, else hidden as
// ".<name>.saving-XXXXXX<extension>") and renames it over `path`. On failure the old file is
// untouched, no temporary file stays, and `error` says why. Temporaries of this kind left in the
// folder by a save that was killed are removed first (RemoveStaleSaves).
bool SavePictureSafely(PicHandle h, const std::string& path, std::string& error);
// The same for bytes already encoded (their format the extension's).
bool SaveBytesSafely(std::span<const std::uint8_t> bytes, const std::string& path, std::string& error);
// The same for the bytes of the file at `source` (read through platform::RegularFile).
bool SaveFileCopy(const std::string& source, const std::string& path, std::string& error);

// Removes the files in folder that a killed save left: named exactly as above, regular files of
// this user with no other link, untouched for a quarter of an hour (a save in progress writes on).
void RemoveStaleSaves(const std::string& folder);

}  // namespace document
