// The collection menus as data: what the Services menu and the chooser list, with which
// commands, for a generated root folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "collections/FolderMenu.h"
#include "platform/ShellLink.h"
#include "resources/ResourceIds.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

using namespace collections;
namespace fs = std::filesystem;

// One line per item, indented by depth: "text = command", "text (off)", "---", "text >".
void Describe(const std::vector<MenuItem>& items, int depth, std::vector<std::string>& lines) {
    for (const MenuItem& item : items) {
        const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
        switch (item.kind) {
            case MenuItem::Kind::Separator:
                lines.push_back(indent + "---");
                break;
            case MenuItem::Kind::Popup:
                lines.push_back(indent + item.text + " >");
                Describe(item.items, depth + 1, lines);
                break;
            case MenuItem::Kind::Command:
                lines.push_back(indent + item.text +
                                (item.enabled ? " = " + std::to_string(item.command) : std::string(" (off)")));
                break;
        }
    }
}

std::vector<std::string> Describe(const std::vector<MenuItem>& items) {
    std::vector<std::string> lines;
    Describe(items, 0, lines);
    return lines;
}

// The standard layout under a root whose own path contains both folder names, which must not
// make every file an entry of both lists.
class FolderMenuTest : public testing::Test {
protected:
    void SetUp() override {
        root = m_temp / "Collection and Scan and play history/RootDir";
        folders = StoreFoldersUnder(root);
        pics = m_temp / "pics";
        fs::create_directories(folders.favourites);
        fs::create_directories(folders.collections + "/Trip.2020/Trips");
        fs::create_directories(folders.history);
        fs::create_directories(pics);
        ASSERT_TRUE(AddToCollection(folders.favourites, pics + "/a.jpg"));
        ASSERT_TRUE(AddToCollection(folders.favourites, pics + "/b.gif"));
        ASSERT_TRUE(AddToCollection(folders.collections + "/Trip.2020/Trips", pics + "/c.jpg"));
        // Not shortcuts: a picture (by its content, whatever its name), a text, a broken shortcut.
        picobject::test::WritePicture(folders.collections + "/Trip.2020/d.bmp", 2, 2);
        fs::rename(folders.collections + "/Trip.2020/d.bmp", folders.collections + "/Trip.2020/d.dat");
        std::ofstream(folders.collections + "/Trip.2020/notes.txt") << "a text file";
        std::ofstream(folders.favourites + "/broken.jpg.lnk") << "not a shortcut";
        ASSERT_TRUE(platform::CreateShortcut("", folders.favourites + "/.lnk"));  // no target
        ASSERT_TRUE(AddToScanHistory(folders.history, pics + "/Trip"));
        ASSERT_TRUE(AddToScanHistory(folders.history, pics + "/Home"));
        std::ofstream(folders.history + "/stray.txt") << "not a shortcut";
    }

    TempFolder m_temp;
    std::string root, pics;
    StoreFolders folders;
};

TEST_F(FolderMenuTest, ListsTheTreeWithCommandsAndPaths) {
    const FolderMenu menu = BuildFolderMenu(folders);
    const std::string scan = std::to_string(res::ID_SCAN_AND_PLAY);
    EXPECT_EQ(Describe(menu.items), (std::vector<std::string>{
                                        "Collection >",
                                        "  Create new collection = " + std::to_string(res::ID_NEW_COLLECTION),
                                        "  Organize collection folder = " + std::to_string(res::ID_ORGANIZE_COLLECTION),
                                        "  ---",
                                        "  Favourites >",
                                        "    " + pics + "/a.jpg = 14025",
                                        "    " + pics + "/b.gif = 14026",
                                        "  Trip >",
                                        "    " + folders.collections + "/Trip.2020/d.dat = 14027",
                                        "    Trips >",
                                        "      " + pics + "/c.jpg = 14028",
                                        "Scan and play history >",
                                        "  Start scan and play = " + scan,
                                        "  Organize scan folder = " + std::to_string(res::ID_ORGANIZE_SCAN_FOLDER),
                                        "  ---",
                                        "  Collections >",
                                        "    Favourites = 12026",
                                        "    Trip = 12027",
                                        "  ---",
                                        "  " + pics + "/Home = 12024",
                                        "  " + pics + "/Trip = 12025",
                                    }));
    EXPECT_EQ(menu.imagePaths, (std::vector<std::string>{pics + "/a.jpg", pics + "/b.gif",
                                                         folders.collections + "/Trip.2020/d.dat", pics + "/c.jpg"}));
    EXPECT_EQ(menu.scanPaths, (std::vector<std::string>{pics + "/Home", pics + "/Trip", folders.favourites,
                                                        folders.collections + "/Trip.2020"}));

    // Every opening lists anew: the same tree gives the same menu, not a doubled one.
    const FolderMenu again = BuildFolderMenu(folders);
    EXPECT_EQ(again.items, menu.items);
    EXPECT_EQ(again.imagePaths, menu.imagePaths);
    EXPECT_EQ(again.scanPaths, menu.scanPaths);
}

TEST_F(FolderMenuTest, ChangesShowAtTheNextOpening) {
    fs::create_directory(folders.collections + "/Animals");
    ASSERT_TRUE(AddToCollection(folders.collections + "/Animals", pics + "/cat.tif"));
    const FolderMenu menu = BuildFolderMenu(folders);
    const std::vector<std::string> lines = Describe(menu.items);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "  Animals >"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    " + pics + "/cat.tif = 14025"), lines.end());
    EXPECT_EQ(menu.scanPaths.size(), 5u);
}

// A link back up the tree is listed as an empty popup instead of forever.
TEST_F(FolderMenuTest, ALinkToAFolderAboveIsNotFollowed) {
    fs::create_directory_symlink(folders.collections, folders.favourites + "/up");
    const FolderMenu menu = BuildFolderMenu(folders);
    const std::vector<std::string> lines = Describe(menu.items);
    const auto up = std::find(lines.begin(), lines.end(), "    up >");
    ASSERT_NE(up, lines.end());
    EXPECT_EQ(*(up + 1), "  Trip >");
}

TEST(FolderMenu, AMissingRootListsNothing) {
    TempFolder temp;
    const FolderMenu menu = BuildFolderMenu(StoreFoldersUnder(temp / "missing"));
    EXPECT_TRUE(menu.items.empty());
    EXPECT_TRUE(menu.imagePaths.empty());
    EXPECT_TRUE(menu.scanPaths.empty());
}

// More images than the range holds: the first 1000 are listed, then a disabled "..." in each
// popup that had more, and no command past 15024 appears.
TEST(FolderMenu, AListStopsAtTheEndOfItsRange) {
    TempFolder temp;
    const StoreFolders folders = StoreFoldersUnder(temp / "RootDir");
    fs::create_directories(folders.favourites);
    fs::create_directories(folders.collections + "/Zoo");
    for (int i = 0; i < 1001; ++i) ASSERT_TRUE(AddToCollection(folders.favourites, "/p/" + std::to_string(i) + ".jpg"));
    ASSERT_TRUE(AddToCollection(folders.collections + "/Zoo", "/p/z.jpg"));

    const FolderMenu menu = BuildFolderMenu(folders);
    ASSERT_EQ(menu.imagePaths.size(), kImageCommands.size);
    const MenuItem& collection = menu.items.at(0);
    const MenuItem& favourites = collection.items.at(3);
    const MenuItem& zoo = collection.items.at(4);
    ASSERT_EQ(favourites.items.size(), 1001u);
    EXPECT_EQ(favourites.items[999].command, 15024);
    EXPECT_EQ(favourites.items[999].text, menu.imagePaths[999]);
    EXPECT_EQ(favourites.items[1000].text, "...");
    EXPECT_FALSE(favourites.items[1000].enabled);
    EXPECT_EQ(Describe(zoo.items), std::vector<std::string>{"... (off)"});
}

TEST(FolderMenu, CommandsMapOnlyIntoTheirOwnList) {
    const struct {
        CommandRange range;
        int command;
        std::size_t listSize;
        std::optional<std::size_t> index;
    } cases[] = {
        {kScanCommands, 12024, 1, 0},       {kScanCommands, 12023, 5, std::nullopt},
        {kScanCommands, 13024, 1001, 1000}, {kScanCommands, 13025, 2000, std::nullopt},
        {kScanCommands, 12025, 1, std::nullopt},
        {kImageCommands, 14025, 0, std::nullopt}, {kImageCommands, 15024, 1000, 999},
        {kImageCommands, 15025, 2000, std::nullopt},
        {kCollectionCommands, 15025, 1, 0}, {kCollectionCommands, 16024, 1000, 999},
        {kCollectionCommands, 16025, 2000, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        EXPECT_EQ(c.range.IndexOf(c.command, c.listSize), c.index);
    }
}

// The chooser lists the collections in file-manager order, by title, with their full paths.
TEST(FolderMenu, TheChooserListsTheCollectionsInOrder) {
    TempFolder temp;
    const std::string dir = temp / "Collection";
    for (const char* name : {"F", "b", "Trip.2020", "A", "e", "C", "D"}) fs::create_directories(dir + "/" + name);
    std::ofstream(dir + "/stray.jpg.lnk") << "x";
    const CollectionChoice choice = BuildCollectionChoice(dir);
    EXPECT_EQ(Describe(choice.items), (std::vector<std::string>{"A = 15025", "b = 15026", "C = 15027", "D = 15028",
                                                                "e = 15029", "F = 15030", "Trip = 15031"}));
    EXPECT_EQ(choice.paths.at(6), dir + "/Trip.2020");
    EXPECT_EQ(choice.paths.size(), 7u);
    EXPECT_TRUE(BuildCollectionChoice(temp / "missing").items.empty());
}

TEST(FolderMenu, TheChooserStopsAtTheEndOfItsRange) {
    TempFolder temp;
    const std::string dir = temp / "Collection";
    for (int i = 0; i < 1002; ++i) fs::create_directories(dir + "/c" + std::to_string(i));
    const CollectionChoice choice = BuildCollectionChoice(dir);
    ASSERT_EQ(choice.paths.size(), 1000u);
    ASSERT_EQ(choice.items.size(), 1001u);
    EXPECT_EQ(choice.items[999].command, 16024);
    EXPECT_EQ(choice.items[1000].text, "...");
    EXPECT_FALSE(choice.items[1000].enabled);
}

}  // namespace
