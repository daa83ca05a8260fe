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

collections::StoreFolders PrepareFolders(platform::ProfileStore& profile, const std::string& defaultRootDir) {
    std::string root = profile.GetString(res::kSectionPaths, res::kEntryRootDir);
    if (!EntryExists(root)) {
        root = defaultRootDir;
        profile.WriteString(res::kSectionPaths, res::kEntryRootDir, root);
        // The program's data folder is not there on a first start; the root goes inside it.
        std::error_code ec;
        std::filesystem::create_directories(std::filesystem::path(defaultRootDir).parent_path(), ec);
        ::mkdir(root.c_str(), 0777);
    }
    const collections::StoreFolders folders = collections::StoreFoldersUnder(root);
    for (const std::string* folder : {&folders.collections, &folders.favourites, &folders.history})
        CreateFolderIfMissing(*folder);
    return folders;
}

}  // namespace app
