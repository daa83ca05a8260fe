#include "collections/FolderMenu.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <set>
#include <string_view>
#include <system_error>
#include <thread>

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

// What the tree under the root holds, listed once; files that give entries get their target.
struct Node {
    std::string name;
    std::string path;
    bool folder = false;
    bool imageEntry = false;  // a file whose path below the root names the collection folder
    bool scanEntry = false;   // ... or the scan-history folder
    std::string target;       // read: the shortcut's target, or the picture file itself
    std::vector<Node> children;
};

// The shortcuts are many small files; their reads overlap on a few threads.
constexpr std::size_t kReaderThreads = 8;
constexpr std::size_t kFilesPerReader = 64;

class FolderMenuBuilder {
public:
    explicit FolderMenuBuilder(const StoreFolders& folders) : m_folders(folders) {}

    FolderMenu Build() {
        Node root{{}, m_folders.root, true, false, false, {}, {}};
        List(root, {});
        std::vector<Node*> files;
        Files(root, files);
        Read(files);
        AddFolder(root, m_menu.items);
        return std::move(m_menu);
    }

private:
    // below: the folder's path under the root, which decides what its files are entries of.
    void List(Node& folder, const std::string& below) {
        std::error_code error;
        const std::string real = std::filesystem::canonical(folder.path, error).string();
        // A link back to a folder being listed would never end.
        if (error || !m_open.insert(real).second) return;
        for (platform::FolderEntry& entry : platform::ListFolder(folder.path)) {
            Node child{std::move(entry.name), {}, entry.isFolder, false, false, {}, {}};
            child.path = Join(folder.path, child.name);
            const std::string childBelow = below.empty() ? child.name : Join(below, child.name);
            if (child.folder) {
                List(child, childBelow);
            } else {
                child.imageEntry = childBelow.find(res::IDS_COLLECTION_FOLDER.text) != std::string::npos;
                child.scanEntry = childBelow.find(res::IDS_SCAN_HISTORY_FOLDER.text) != std::string::npos;
            }
            folder.children.push_back(std::move(child));
        }
        m_open.erase(real);
    }

    // The files to read; and where the collection folder's listing is, now that the tree stays.
    void Files(Node& folder, std::vector<Node*>& files) {
        for (Node& child : folder.children) {
            if (child.folder && child.path == m_folders.collections) m_collectionListing = &child;
            if (child.folder)
                Files(child, files);
            else if (child.imageEntry || child.scanEntry)
                files.push_back(&child);
        }
    }

    // Each file is read once. A file that is neither a readable shortcut nor a picture keeps
    // an empty target and gives no item.
    static void ReadOne(Node& file) {
        if (IsShortcutFileName(file.name))
            file.target = platform::ResolveShortcut(file.path).path;
        else if (file.imageEntry && IsImageFile(file.path))
            file.target = file.path;
    }

    static void Read(const std::vector<Node*>& files) {
        const std::size_t readers = std::min(kReaderThreads, 1 + files.size() / kFilesPerReader);
        std::atomic<std::size_t> next{0};
        auto work = [&] {
            for (std::size_t i; (i = next.fetch_add(1)) < files.size();) ReadOne(*files[i]);
        };
        std::vector<std::thread> threads;
        for (std::size_t t = 1; t < readers; ++t) threads.emplace_back(work);
        work();
        for (std::thread& thread : threads) thread.join();
    }

    void AddFolder(const Node& folder, std::vector<MenuItem>& menu) {
        for (const Node& child : folder.children) {
            if (child.folder)
                AddSubfolder(child, menu);
            else
                AddFile(child, menu);
        }
    }

    void AddSubfolder(const Node& folder, std::vector<MenuItem>& menu) {
        const std::string title = FolderTitle(folder.name);
        MenuItem popup = Popup(title);
        AddFolder(folder, popup.items);
        std::vector<MenuItem> head;
        if (title == res::IDS_COLLECTION_FOLDER.text) {
            head = {Command(res::kNewCollectionItem, res::ID_NEW_COLLECTION),
                    Command(res::kOrganizeCollectionItem, res::ID_ORGANIZE_COLLECTION), Separator()};
        } else if (title == res::IDS_SCAN_HISTORY_FOLDER.text) {
            MenuItem collections = Popup(res::kCollectionsPopup);
            for (const std::string& path : Collections())
                AddListItem(collections.items, kScanCommands, m_menu.scanPaths, FolderTitle(CollectionName(path)), path);
            head = {Command(res::kStartScanItem, res::ID_SCAN_AND_PLAY),
                    Command(res::kOrganizeScanFolderItem, res::ID_ORGANIZE_SCAN_FOLDER), Separator(),
                    std::move(collections), Separator()};
        }
        popup.items.insert(popup.items.begin(), std::make_move_iterator(head.begin()),
                           std::make_move_iterator(head.end()));
        menu.push_back(std::move(popup));
    }

    void AddFile(const Node& file, std::vector<MenuItem>& menu) {
        if (file.target.empty()) return;
        if (file.imageEntry) AddListItem(menu, kImageCommands, m_menu.imagePaths, file.target, file.target);
        if (file.scanEntry && IsShortcutFileName(file.name))
            AddListItem(menu, kScanCommands, m_menu.scanPaths, file.target, file.target);
    }

    // The collections, from the listing already made when the collection folder is in the tree.
    std::vector<std::string> Collections() const {
        if (!m_collectionListing) return ListCollections(m_folders.collections);
        std::vector<std::string> paths;
        for (const Node& child : m_collectionListing->children)
            if (child.folder) paths.push_back(child.path);
        return paths;
    }

    const StoreFolders& m_folders;
    FolderMenu m_menu;
    const Node* m_collectionListing = nullptr;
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
