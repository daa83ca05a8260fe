#pragma once
// The collection menus as data: what the Services menu lists under the root folder and what the
// collection chooser offers, with the paths their commands stand for. No display: the window
// turns these items into menu entries.
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "collections/CollectionStore.h"
#include "resources/ResourceIds.h"

namespace collections {

// A block of menu commands: command first + i stands for element i of its list.
struct CommandRange {
    int first;
    std::size_t size;
    constexpr int last() const { return first + static_cast<int>(size) - 1; }
    // The list index command stands for; nothing when it lies outside the range or beyond the
    // list's end.
    std::optional<std::size_t> IndexOf(int command, std::size_t listSize) const;
};
inline constexpr CommandRange kScanCommands{res::ID_SCAN_ITEM_FIRST, 1001};              // folders to scan and play
inline constexpr CommandRange kImageCommands{res::ID_IMAGE_ITEM_FIRST, 1000};            // images to open
inline constexpr CommandRange kCollectionCommands{res::ID_COLLECTION_ITEM_FIRST, 1000};  // collections to choose
static_assert(kScanCommands.last() < kImageCommands.first && kImageCommands.last() < kCollectionCommands.first &&
              kCollectionCommands.last() == res::ID_LIST_ITEM_LAST);

struct MenuItem {
    enum class Kind { Command, Separator, Popup };
    Kind kind = Kind::Command;
    std::string text;             // a path or title as it is (no mnemonics)
    int command = 0;              // Command: its id; 0 for the disabled "..."
    bool enabled = true;
    std::vector<MenuItem> items;  // Popup: what it holds

    bool operator==(const MenuItem&) const = default;
};

struct FolderMenu {
    std::vector<MenuItem> items;          // one popup per folder under the root
    std::vector<std::string> scanPaths;   // kScanCommands
    std::vector<std::string> imagePaths;  // kImageCommands
};

// Lists the whole tree under folders.root, in file-manager order, reading every shortcut once:
// a popup per folder, titled without its last dot and what follows. Files whose path below the
// root contains "Collection" give an item per image (a shortcut by its target, an image file as
// itself); those whose path contains "Scan and play history" give an item per shortcut's target
// folder. The folders titled "Collection" and "Scan and play history" start with their commands.
// A list that outgrows its command range ends its popup with a disabled "...".
FolderMenu BuildFolderMenu(const StoreFolders& folders);

struct CollectionChoice {
    std::vector<MenuItem> items;     // one per collection, by title
    std::vector<std::string> paths;  // kCollectionCommands
};
// The collection chooser: the direct subfolders of collectionDir in file-manager order.
CollectionChoice BuildCollectionChoice(const std::string& collectionDir);

}  // namespace collections
