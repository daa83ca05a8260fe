#include "collections/CollectionStore.h"

#include "platform/FolderListing.h"
#include "resources/Strings.h"

namespace collections {
namespace {

constexpr char kShortcutExtension[] = ".lnk";

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

std::string AfterLastSlash(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

StoreFolders StoreFoldersUnder(const std::string& root) {
    const std::string collections = Join(root, res::IDS_COLLECTION_FOLDER.text);
    return {root, collections, Join(collections, res::IDS_FAVOURITES_FOLDER.text),
            Join(root, res::IDS_SCAN_HISTORY_FOLDER.text)};
}

std::vector<std::string> ListCollections(const std::string& collectionDir) {
    std::vector<std::string> paths;
    for (const platform::FolderEntry& entry : platform::ListFolder(collectionDir)) {
        if (entry.isFolder) paths.push_back(Join(collectionDir, entry.name));
    }
    return paths;
}

bool IsShortcutFileName(std::string_view name) {
    const std::string_view ext = kShortcutExtension;
    if (name.size() < ext.size()) return false;
    for (std::size_t k = 0; k < ext.size(); ++k) {
        const char c = name[name.size() - ext.size() + k];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != ext[k]) return false;
    }
    return true;
}

std::string CollectionName(const std::string& collectionPath) { return AfterLastSlash(collectionPath); }

std::string FolderTitle(const std::string& folderName) {
    const std::size_t dot = folderName.rfind('.');
    return dot == std::string::npos || dot == 0 ? folderName : folderName.substr(0, dot);
}

std::string EntryFileName(const std::string& imagePath) {
    return AfterLastSlash(imagePath) + kShortcutExtension;
}

std::string HistoryEntryFileName(const std::string& scannedFolder) {
    const std::size_t end = scannedFolder.find_last_not_of('/');
    const std::string folder = end == std::string::npos ? std::string() : scannedFolder.substr(0, end + 1);
    return AfterLastSlash(folder) + kShortcutExtension;
}

bool AddToCollection(const std::string& collectionDir, const std::string& imagePath, std::string* why) {
    if (imagePath.empty()) {
        if (why) *why = res::kNoPictureShown;
        return false;
    }
    return platform::CreateShortcut(imagePath, Join(collectionDir, EntryFileName(imagePath)),
                                    platform::kShortcutDescription, why);
}

bool AddToScanHistory(const std::string& historyDir, const std::string& scannedFolder) {
    return platform::CreateShortcut(scannedFolder,
                                    Join(historyDir, HistoryEntryFileName(scannedFolder)));
}

std::vector<Entry> ListEntries(const std::string& folder) {
    std::vector<Entry> entries;
    for (const platform::FolderEntry& file : platform::ListFolder(folder)) {
        if (file.isFolder || !IsShortcutFileName(file.name)) continue;
        const std::string path = Join(folder, file.name);
        entries.push_back({path, platform::ResolveShortcut(path)});
    }
    return entries;
}

}  // namespace collections
