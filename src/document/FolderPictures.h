#pragma once
// Every picture of a folder, in the order the folder keys step through them.
#include <string>
#include <vector>

namespace document {

// The paths of the folder's pictures (LooksLikePicture), in the file manager's order.
std::vector<std::string> FolderPictures(const std::string& folder);

}  // namespace document
