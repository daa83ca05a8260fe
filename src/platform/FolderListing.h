#pragma once
// What a folder holds, in the order a file manager shows it.
#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct FolderEntry {
    std::string name;
    bool isFolder = false;  // a folder, or a symbolic link to one
    bool isRegularFile = false;  // a regular file, or a symbolic link to one
};

// Every entry directly in folder, hidden ones included, "." and ".." not; sorted with
// FileManagerLess. Empty when the folder cannot be listed.
std::vector<FolderEntry> ListFolder(const std::string& folder);

// Name order of file managers: letters without regard to ASCII case, runs of digits by their
// value ("img2" before "img10"); names equal in that order fall back to byte order.
bool FileManagerLess(std::string_view a, std::string_view b);

}  // namespace platform
