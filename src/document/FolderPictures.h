#pragma once
// Every picture of a folder, in the order the folder keys step through them.
#include <string>
#include <vector>

namespace document {

// The paths of the folder's regular files that are pictures, in the file manager's order: a
// file with a picture's extension counts without being opened, any other only when its content
// is one (LooksLikePicture).
std::vector<std::string> FolderPictures(const std::string& folder);

}  // namespace document
