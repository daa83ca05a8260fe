#pragma once
// Giving a file another name in its folder, never over another file.
#include <string>

namespace platform {

// Why name cannot be a file's name; empty when it can.
std::string RefusedFileName(const std::string& name);
// Why the file at path cannot take newName in its folder (the name cannot be a file's, or another
// file has it); empty when it can.
std::string RefusedRename(const std::string& path, const std::string& newName);

// Renames the file at path to newPath, refused (false, the reason in `error`) when a file of that
// name is there already. A change of case alone is made on a file system that ignores case too.
bool RenameWithoutReplacing(const std::string& path, const std::string& newPath, std::string& error);

}  // namespace platform
