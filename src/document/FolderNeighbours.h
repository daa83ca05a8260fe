#pragma once
// Which picture of the shown file's folder a step leads to: the folder's pictures in the order a
// file manager lists them, recognised by their first bytes as the open route recognises them.
#include <string>

namespace document {

enum class FolderStep { Next, Previous, First, Last };

// Whether the file is a regular file (or a link to one) whose first bytes are those of one of
// the six formats. Reads only those bytes.
bool LooksLikePicture(const std::string& path);

// The path of the picture `step` leads to from shownPath, empty when there is none: Next and
// Previous stop at the ends, and the shown file itself is never the answer (First and Last
// showing it already are at the end too). shownPath need not exist any more: the steps go from
// where its name stood. The folder is listed on every call and files are tried from the shown
// one outward, so a step costs the listing and the non-pictures it passes, not the whole folder.
std::string FolderNeighbour(const std::string& shownPath, FolderStep step);

}  // namespace document
