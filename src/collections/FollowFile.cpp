#include "collections/FollowFile.h"

#include <filesystem>

#include "collections/CollectionStore.h"
#include "platform/FolderListing.h"

namespace collections {
namespace {

// Folders nested deeper than this are a loop of links, not collections.
constexpr int kMaxDepth = 32;

std::size_t FollowIn(const std::string& folder, const std::string& from, const std::string& to, int depth) {
    std::size_t followed = 0;
    for (const Entry& entry : ListEntries(folder)) {
        if (entry.target.path != from) continue;
        const std::string oldName = std::filesystem::path(entry.shortcutPath).filename().string();
        const std::string renamed = folder + "/" + EntryFileName(to);
        std::error_code error;
        const bool takesNewName = oldName == EntryFileName(from) && renamed != entry.shortcutPath &&
                                  !std::filesystem::exists(std::filesystem::symlink_status(renamed, error));
        const std::string written = takesNewName ? renamed : entry.shortcutPath;
        std::string notWritten;
        if (!platform::CreateShortcut(to, written, platform::kShortcutDescription, &notWritten)) continue;
        if (takesNewName) std::filesystem::remove(entry.shortcutPath, error);
        ++followed;
    }
    if (depth < kMaxDepth)
        for (const platform::FolderEntry& sub : platform::ListFolder(folder))
            if (sub.isFolder) followed += FollowIn(folder + "/" + sub.name, from, to, depth + 1);
    return followed;
}

}  // namespace

std::size_t FollowMovedFile(const std::string& collectionDir, const std::string& from, const std::string& to) {
    return from == to ? 0 : FollowIn(collectionDir, from, to, 0);
}

}  // namespace collections
