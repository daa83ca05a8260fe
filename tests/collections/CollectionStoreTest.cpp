// The store on disk: which folders are collections, how entries are named, what they point at.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "collections/CollectionStore.h"
#include "support/TempFolder.h"

namespace {

using namespace collections;
namespace fs = std::filesystem;

std::vector<std::string> Names(const std::vector<Entry>& entries) {
    std::vector<std::string> names;
    for (const Entry& e : entries) names.push_back(fs::path(e.shortcutPath).filename());
    return names;
}

TEST(CollectionStore, FoldersUnderTheRoot) {
    const StoreFolders f = StoreFoldersUnder("/data/RootDir");
    EXPECT_EQ(f.collections, "/data/RootDir/Collection");
    EXPECT_EQ(f.favourites, "/data/RootDir/Collection/Favourites");
    EXPECT_EQ(f.history, "/data/RootDir/Scan and play history");
}

TEST(CollectionStore, NamingRules) {
    const struct {
        std::string (*rule)(const std::string&);
        const char* in;
        const char* out;
    } cases[] = {
        {EntryFileName, "/pics/a.jpg", "a.jpg.lnk"},
        {EntryFileName, "/pics/Été 2019.png", "Été 2019.png.lnk"},
        {EntryFileName, "", ".lnk"},
        {HistoryEntryFileName, "/pics/Trip", "Trip.lnk"},
        {HistoryEntryFileName, "/pics/Trip/", "Trip.lnk"},
        {HistoryEntryFileName, "/", ".lnk"},
        {CollectionName, "/root/Collection/Trip.2020", "Trip.2020"},
        {FolderTitle, "Trip.2020", "Trip"},
        {FolderTitle, "a.b.c", "a.b"},
        {FolderTitle, "Favourites", "Favourites"},
        {FolderTitle, ".old", ".old"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(c.rule(c.in), c.out);
    }
}

TEST(CollectionStore, CollectionsAreTheDirectSubfolders) {
    TempFolder root;
    const StoreFolders f = StoreFoldersUnder(root.path());
    for (const char* name : {"Favourites", "trips", "Animals", ".private", "Trips/2019"}) {
        fs::create_directories(fs::path(f.collections) / name);
    }
    std::ofstream(f.collections + "/stray.jpg.lnk") << "x";
    EXPECT_EQ(ListCollections(f.collections),
              (std::vector<std::string>{f.collections + "/.private", f.collections + "/Animals",
                                        f.collections + "/Favourites", f.collections + "/Trips",
                                        f.collections + "/trips"}));
    EXPECT_TRUE(ListCollections(root / "missing").empty());
}

TEST(CollectionStore, AddingTheSameFileNameReplacesTheEntry) {
    TempFolder root;
    const std::string fav = StoreFoldersUnder(root.path()).favourites;
    fs::create_directories(fav);
    ASSERT_TRUE(AddToCollection(fav, "/A/a.jpg"));
    ASSERT_TRUE(AddToCollection(fav, "/B/a.jpg"));
    const auto entries = ListEntries(fav);
    ASSERT_EQ(Names(entries), std::vector<std::string>{"a.jpg.lnk"});
    EXPECT_EQ(entries[0].target.path, "/B/a.jpg");
    EXPECT_EQ(entries[0].target.fileName, "a.jpg");
}

TEST(CollectionStore, OneImageInTwoCollections) {
    TempFolder root;
    const std::string collections = StoreFoldersUnder(root.path()).collections;
    for (const char* name : {"Café", "Фото"}) {
        const std::string dir = collections + "/" + name;
        fs::create_directories(dir);
        ASSERT_TRUE(AddToCollection(dir, "/pics/été.jpg"));
    }
    for (const char* name : {"Café", "Фото"}) {
        SCOPED_TRACE(name);
        const auto entries = ListEntries(collections + "/" + name);
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0].target.path, "/pics/été.jpg");
    }
}

// Linux names are bytes: a Latin-1 picture in a Latin-1 collection comes back as it was.
TEST(CollectionStore, NamesThatAreNotUtf8KeepTheirBytes) {
    TempFolder root;
    const std::string dir = StoreFoldersUnder(root.path()).collections + "/Caf\xE9";
    fs::create_directories(dir);
    const std::string image = root / "\xE9t\xE9.jpg";
    std::ofstream(image) << "x";
    ASSERT_TRUE(AddToCollection(dir, image));
    const auto entries = ListEntries(dir);
    ASSERT_EQ(Names(entries), std::vector<std::string>{"\xE9t\xE9.jpg.lnk"});
    EXPECT_EQ(entries[0].target.path, image);
    EXPECT_EQ(entries[0].target.fileName, "\xE9t\xE9.jpg");
}

TEST(CollectionStore, EntriesAreTheShortcutFilesInListingOrder) {
    TempFolder root;
    const std::string dir = root / "Favourites";
    fs::create_directories(dir + "/Nested");
    const std::string image = root / "kept.jpg";
    std::ofstream(image) << "x";
    ASSERT_TRUE(AddToCollection(dir, image));
    ASSERT_TRUE(AddToCollection(dir, root / "deleted.jpg"));  // its image no longer exists
    ASSERT_TRUE(AddToCollection(dir + "/Nested", "/pics/inner.jpg"));
    ASSERT_TRUE(platform::CreateShortcut("", dir + "/.lnk"));  // a shortcut without a target
    ASSERT_TRUE(platform::CreateShortcut("/pics/UPPER.JPG", dir + "/UPPER.JPG.LNK"));
    std::ofstream(dir + "/broken.jpg.lnk") << "not a shortcut";
    std::ofstream(dir + "/notes.txt") << "not an entry";
    fs::create_directory(dir + "/folder.lnk");

    const auto entries = ListEntries(dir);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{".lnk", "broken.jpg.lnk", "deleted.jpg.lnk",
                                                        "kept.jpg.lnk", "UPPER.JPG.LNK"}));
    std::vector<std::string> targets;
    for (const Entry& e : entries) targets.push_back(e.target.path);
    EXPECT_EQ(targets, (std::vector<std::string>{"", "", root / "deleted.jpg", image, "/pics/UPPER.JPG"}));
    EXPECT_TRUE(ListEntries(root / "missing").empty());
}

TEST(CollectionStore, ScanHistoryKeepsOneEntryPerLastComponent) {
    TempFolder root;
    const std::string history = StoreFoldersUnder(root.path()).history;
    fs::create_directories(history);
    ASSERT_TRUE(AddToScanHistory(history, "/pics/Trip"));
    ASSERT_TRUE(AddToScanHistory(history, "/pics/Home"));
    ASSERT_TRUE(AddToScanHistory(history, "/other/Trip"));
    const auto entries = ListEntries(history);
    ASSERT_EQ(Names(entries), (std::vector<std::string>{"Home.lnk", "Trip.lnk"}));
    EXPECT_EQ(entries[0].target.path, "/pics/Home");
    EXPECT_EQ(entries[1].target.path, "/other/Trip");
    EXPECT_EQ(entries[1].target.fileName, "Trip");
}

// An add that writes nothing says why, for the status bar, and leaves stderr alone.
TEST(CollectionStore, AddingToAMissingCollectionWritesNothing) {
    TempFolder root;
    std::string why;
    testing::internal::CaptureStderr();
    EXPECT_FALSE(AddToCollection(root / "gone", "/pics/a.jpg", &why));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_NE(why.find("No such file or directory"), std::string::npos) << why;
    EXPECT_FALSE(fs::exists(root / "gone"));
}

// Before any picture is shown there is nothing to add: no ".lnk" without a target appears.
TEST(CollectionStore, AddingNoImageWritesNothing) {
    TempFolder root;
    const std::string fav = StoreFoldersUnder(root.path()).favourites;
    fs::create_directories(fav);
    std::string why;
    EXPECT_FALSE(AddToCollection(fav, "", &why));
    EXPECT_EQ(why, "no picture is shown");
    EXPECT_TRUE(fs::is_empty(fav));
}

}  // namespace
