#pragma once
// The folders under the root folder, settled once at start-up.
#include <string>

namespace platform {
class ProfileStore;
}

namespace app {

struct FolderLayout {
    std::string rootDir;        // "Paths"/"RootDir", or the default root
    std::string collectionDir;  // root/Collection
    std::string favouritesDir;  // root/Collection/Favourites
    std::string historyDir;     // root/Scan and play history
};

// $XDG_DATA_HOME/<executable base name>/RootDir.
std::string DefaultRootDir(const std::string& dataHome, const std::string& exeBaseName);

// Uses the stored root when an entry of that name exists (an empty value, or one that ends in a
// separator, counts as missing); otherwise stores and creates the default root. Then creates the
// three subfolders where missing, one level at a time; failures are ignored.
FolderLayout PrepareFolders(platform::ProfileStore& profile, const std::string& defaultRootDir);

}  // namespace app
