#include "collections/FolderMenu.h"

#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>

#include "picobject/Codecs.h"
#include "platform/ByteReader.h"
#include "platform/FolderListing.h"
#include "platform/ShellLink.h"
#include "resources/ResourceIds.h"
#include "resources/Strings.h"

namespace collections {
namespace {

using Kind = MenuItem::Kind;

std::string Join(const std::string& folder, const std::string& name) { return folder + "/" + name; }

MenuItem Command(std::string text, int command) { return {Kind::Command, std::move(text), command, true, {}}; }
MenuItem Separator() { return {Kind::Separator, {}, 0, true, {}}; }
MenuItem Popup(std::string text, std::vector<MenuItem> items = {}) {
    return {Kind::Popup, std::move(text), 0, true, std::move(items)};
}
MenuItem More() { return {Kind::Command, res::kMoreItems, 0, false, {}}; }

// Appends the item for path to menu and path to list, while the range has a command left for
// it; after that, one disabled "..." ends the menu's items of that list.
void AddListItem(std::vector<MenuItem>& menu, CommandRange range, std::vector<std::string>& list,
                 std::string text, const std::string& path) {
    if (list.size() < range.size) {
        menu.push_back(Command(std::move(text), range.first + static_cast<int>(list.size())));
        list.push_back(path);
    } else if (menu.empty() || menu.back() != More()) {
        menu.push_back(More());
    }
}

// A picture file as the open route knows one: by its content, whatever its name.
bool IsImageFile(const std::string& path) {
    std::shared_ptr<platform::ByteSource> source = platform::OpenFileSource(path);
    if (!source) return false;
    platform::ByteReader reader(std::move(source));
    return picobject::DetectFormat(reader) != picobject::Format::None;
}

class FolderMenuBuilder {
public:
    explicit FolderMenuBuilder(const StoreFolders& folders) : m_folders(folders) {}

    FolderMenu Build() {
        AddFolder(m_folders.root, m_menu.items);
        return std::move(m_menu);
    }

private:
    // The folder's listing; the collection folder's is kept, as the history's "Collections"
    // lists it again.
    std::vector<platform::FolderEntry> Listing(const std::string& folder) {
        if (folder != m_folders.collections) return platform::ListFolder(folder);
        if (!m_collectionListing) m_collectionListing = platform::ListFolder(folder);
        return *m_collectionListing;
    }

    void AddFolder(const std::string& folder, std::vector<MenuItem>& menu) {
        std::error_code error;
        const std::string real = std::filesystem::canonical(folder, error).string();
        // A link back to a folder being listed would never end.
        if (error || !m_open.insert(real).second) return;
        const std::string_view below =
            std::string_view(folder).substr(std::min(folder.size(), m_folders.root.size() + 1));
        for (const platform::FolderEntry& entry : Listing(folder)) {
            const std::string path = Join(folder, entry.name);
            if (entry.isFolder)
                AddSubfolder(entry.name, path, menu);
            else
                AddFile(entry.name, path, Join(std::string(below), entry.name), menu);
        }
        m_open.erase(real);
    }

    void AddSubfolder(const std::string& name, const std::string& path, std::vector<MenuItem>& menu) {
        const std::string title = FolderTitle(name);
        MenuItem popup = Popup(title);
        AddFolder(path, popup.items);
        std::vector<MenuItem> head;
        if (title == res::IDS_COLLECTION_FOLDER.text) {
            head = {Command(res::kNewCollectionItem, res::ID_NEW_COLLECTION),
                    Command(res::kOrganizeCollectionItem, res::ID_ORGANIZE_COLLECTION), Separator()};
        } else if (title == res::IDS_SCAN_HISTORY_FOLDER.text) {
            MenuItem collections = Popup(res::kCollectionsPopup);
            for (const platform::FolderEntry& entry : Listing(m_folders.collections)) {
                if (entry.isFolder)
                    AddListItem(collections.items, kScanCommands, m_menu.scanPaths, FolderTitle(entry.name),
                                Join(m_folders.collections, entry.name));
            }
            head = {Command(res::kStartScanItem, res::ID_SCAN_AND_PLAY),
                    Command(res::kOrganizeScanFolderItem, res::ID_ORGANIZE_SCAN_FOLDER), Separator(),
                    std::move(collections), Separator()};
        }
        popup.items.insert(popup.items.begin(), std::make_move_iterator(head.begin()),
                           std::make_move_iterator(head.end()));
        menu.push_back(std::move(popup));
    }

    // below: the file's path under the root, which decides what it is an entry of.
    void AddFile(const std::string& name, const std::string& path, const std::string& below,
                 std::vector<MenuItem>& menu) {
        const bool image = below.find(res::IDS_COLLECTION_FOLDER.text) != std::string::npos;
        const bool scan = below.find(res::IDS_SCAN_HISTORY_FOLDER.text) != std::string::npos;
        if (!image && !scan) return;
        // Read once, whichever lists it lands in. A file that is neither a readable shortcut
        // nor a picture gives no item.
        std::string target;
        bool shortcut = IsShortcutFileName(name);
        if (shortcut)
            target = platform::ResolveShortcut(path).path;
        else if (image && IsImageFile(path))
            target = path;
        if (target.empty()) return;
        if (image) AddListItem(menu, kImageCommands, m_menu.imagePaths, target, target);
        if (scan && shortcut) AddListItem(menu, kScanCommands, m_menu.scanPaths, target, target);
    }

    const StoreFolders& m_folders;
    FolderMenu m_menu;
    std::optional<std::vector<platform::FolderEntry>> m_collectionListing;
    std::set<std::string> m_open;  // the folders being listed, resolved
};

}  // namespace

std::optional<std::size_t> CommandRange::IndexOf(int command, std::size_t listSize) const {
    if (command < first || command > last()) return std::nullopt;
    const auto index = static_cast<std::size_t>(command - first);
    if (index >= listSize) return std::nullopt;
    return index;
}

FolderMenu BuildFolderMenu(const StoreFolders& folders) { return FolderMenuBuilder(folders).Build(); }

CollectionChoice BuildCollectionChoice(const std::string& collectionDir) {
    CollectionChoice choice;
    for (const std::string& path : ListCollections(collectionDir))
        AddListItem(choice.items, kCollectionCommands, choice.paths, FolderTitle(CollectionName(path)), path);
    return choice;
}

}  // namespace collections
