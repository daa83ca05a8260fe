#pragma once
// The folders under the root folder, settled once at start-up.
#include <string>

#include "collections/CollectionStore.h"

namespace platform {
class ProfileStore;
}

namespace app {

// $XDG_DATA_HOME/<executable base name>/RootDir.
std::string DefaultRootDir(const std::string& dataHome, const std::string& exeBaseName);

// The root is "Paths"/"RootDir" when an entry of that name exists (an empty value, or one that ends
// in a separator, counts as missing); otherwise stores and creates the default root. Then creates the
// three subfolders where missing, one level at a time; failures are ignored.
collections::StoreFolders PrepareFolders(platform::ProfileStore& profile, const std::string& defaultRootDir);

}  // namespace app
