#pragma once
// The collection store on disk: collections are folders of shortcut files pointing at images,
// and the scan history is a folder of shortcuts to scanned folders. Nothing else is stored;
// these rules are shared by the menus, the slide show and the transfer engine.
#include <string>
#include <string_view>
#include <vector>

#include "platform/ShellLink.h"

namespace collections {

struct StoreFolders {
    std::string root;         // the root folder itself
    std::string collections;  // root/Collection: one subfolder per collection
    std::string favourites;   // root/Collection/Favourites: the default collection
    std::string history;      // root/Scan and play history: one shortcut per scanned folder
};
StoreFolders StoreFoldersUnder(const std::string& root);

// The collections: full paths of the direct subfolders of collectionDir, hidden ones included,
// in file-manager order. Empty when the folder cannot be listed.
std::vector<std::string> ListCollections(const std::string& collectionDir);

// Whether a file name ends in ".lnk", in any case: the names shortcuts are kept under.
bool IsShortcutFileName(std::string_view name);

// A collection's name: the last component of its folder path ("Trip.2020").
std::string CollectionName(const std::string& collectionPath);
// How menus title a folder: its name without the last dot and what follows ("Trip.2020" gives
// "Trip"). A leading dot does not start an extension, so ".old" stays ".old".
std::string FolderTitle(const std::string& folderName);

// The entry file of an image: its file name + ".lnk" ("/pics/a.jpg" gives "a.jpg.lnk").
std::string EntryFileName(const std::string& imagePath);
// The history entry of a scanned folder: its last component + ".lnk" ("/pics/Trip" and
// "/pics/Trip/" give "Trip.lnk"; the root "/" gives ".lnk").
std::string HistoryEntryFileName(const std::string& scannedFolder);

// Adds imagePath to a collection, replacing an entry of the same file name. False when nothing
// was written: no image (an empty imagePath), or the folder is missing or read-only; then *why
// (when given) says which, for the user.
bool AddToCollection(const std::string& collectionDir, const std::string& imagePath, std::string* why = nullptr);
// Records a scanned folder in the history, replacing a folder with the same last component.
bool AddToScanHistory(const std::string& historyDir, const std::string& scannedFolder);

struct Entry {
    std::string shortcutPath;        // the .lnk file
    platform::ShortcutTarget target; // empty when the file is not a readable shortcut
};
// The shortcut files (names ending in ".lnk", any case) directly in folder, in file-manager
// order, each with its target. Subfolders are not entered.
std::vector<Entry> ListEntries(const std::string& folder);

}  // namespace collections
