#pragma once
// Where a transfer puts a collection: a folder named after it inside the chosen target folder,
// and the checks that the wizard and the command line both make before they start one.
#include <string>

namespace transfer {

// The collection's last path component, trailing slashes ignored; the root "/" gives "root".
std::string DestinationName(const std::string& collectionPath);

// targetFolder, "/" unless it ends with one, and DestinationName(collectionPath).
std::string DestinationFolder(const std::string& collectionPath, const std::string& targetFolder);

// Creates the last level of destination; a folder already there is fine. False, with the reason,
// when there is no such folder afterwards.
bool CreateDestinationFolder(const std::string& destination, std::string& error);

// Before a transfer: collection must be an existing folder and targetFolder the full path of an
// existing folder; then DestinationFolder of the two is created when missing and must be a folder
// one can write in, other than the collection. Gives it in destination; false, with the reason as
// the user reads it, when a check fails (nothing is created then).
bool PrepareDestination(const std::string& collection, const std::string& targetFolder, std::string& destination,
                        std::string& error);

}  // namespace transfer
