#pragma once
// Collections' shortcuts follow a picture the program renamed or moved.
#include <cstddef>
#include <string>

namespace collections {

// Every shortcut under collectionDir (in the collections and their subfolders) whose target is
// `from` points at `to` afterwards; one named after the old file takes the new file's entry name
// when that is free. Returns how many shortcuts now point at `to`.
std::size_t FollowMovedFile(const std::string& collectionDir, const std::string& from, const std::string& to);

}  // namespace collections
