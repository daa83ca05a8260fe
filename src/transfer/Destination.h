#pragma once
// Where the wizard puts a collection: a folder named after it inside the chosen target folder.
#include <string>

namespace transfer {

// The collection's last path component, trailing slashes ignored; the root "/" gives "root".
std::string DestinationName(const std::string& collectionPath);

// targetFolder, "/" unless it ends with one, and DestinationName(collectionPath).
std::string DestinationFolder(const std::string& collectionPath, const std::string& targetFolder);

// Creates the last level of destination; a folder already there is fine. False, with the reason,
// when there is no such folder afterwards.
bool CreateDestinationFolder(const std::string& destination, std::string& error);

}  // namespace transfer
