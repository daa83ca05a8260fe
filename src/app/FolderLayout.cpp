#include "app/FolderLayout.h"

#include <sys/stat.h>

#include <filesystem>
#include <system_error>

#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace app {
namespace {

bool EntryExists(const std::string& path) {
    struct stat st;
    return !path.empty() && path.back() != '/' && ::stat(path.c_str(), &st) == 0;
}

void CreateFolderIfMissing(const std::string& path) {
    if (!EntryExists(path)) ::mkdir(path.c_str(), 0777);
}

}  // namespace

std::string DefaultRootDir(const std::string& dataHome, const std::string& exeBaseName) {
    return dataHome + "/" + exeBaseName + "/" + res::kRootDirName;
}

FolderLayout PrepareFolders(platform::ProfileStore& profile, const std::string& defaultRootDir) {
    FolderLayout folders;
    const std::string stored = profile.GetString(res::kSectionPaths, res::kEntryRootDir);
    if (EntryExists(stored)) {
        folders.rootDir = stored;
    } else {
        folders.rootDir = defaultRootDir;
        profile.WriteString(res::kSectionPaths, res::kEntryRootDir, folders.rootDir);
        // The program's data folder is not there on a first start; the root goes inside it.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(defaultRootDir).parent_path(), ec);
        ::mkdir(folders.rootDir.c_str(), 0777);
    }
    folders.collectionDir = folders.rootDir + "/" + res::IDS_COLLECTION_FOLDER.text;
    CreateFolderIfMissing(folders.collectionDir);
    folders.favouritesDir = folders.collectionDir + "/" + res::IDS_FAVOURITES_FOLDER.text;
    CreateFolderIfMissing(folders.favouritesDir);
    folders.historyDir = folders.rootDir + "/" + res::IDS_SCAN_HISTORY_FOLDER.text;
    CreateFolderIfMissing(folders.historyDir);
    return folders;
}

}  // namespace app
