// The scan's walk without a display or threads: what is handed over, in which order, and where
// the walk waits, with the viewer replaced by a recorder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/ShellLink.h"
#include "slideshow/ScanTree.h"
#include "slideshow/ScanWalk.h"

namespace {

using slideshow::WalkEnd;
using Log = std::vector<std::string>;

slideshow::ScanHooks HooksFor(Recorder& recorder, std::function<bool()> advance = [] { return true; },
                              std::function<bool()> stopped = [] { return false; }) {
    slideshow::ScanHooks hooks;
    hooks.status = [&recorder](const std::string& text) { recorder.Status(text); };
    hooks.handOff = [&recorder](const std::string& path, const std::string& folder) {
        recorder.HandOff(path, folder);
    };
    hooks.waitForAdvance = [&recorder, advance] {
        recorder.Wait();
        return advance();
    };
    hooks.stopped = std::move(stopped);
    return hooks;
}

TEST(HandOffsFor, TestsTheTableAsUpperCaseSubstringsOfTheWholePath) {
    ScanTree tree;
    std::filesystem::create_directories(tree / "old.gif");
    std::filesystem::create_directories(tree / "x.jpg");
    struct Case {
        const char* file;
        std::size_t handOffs;
    };
    const Case cases[] = {
        {"photo.JPG", 1},       {"photo.jpeg", 0},   {"scan.tiff", 1},  {"old.gif/a.bmp", 2},
        {"x.jpg/readme.txt", 1}, {"photo.jpg.lnk", 1}, {"a.bmp.gif.tga", 3}, {"Shot.PCX", 1},
        {"readme.txt", 0},       {"bmp", 0},
        // The later types, after the six.
        {"web.AVIF", 1},         {"phone.heic", 1},   {"phone.HEIF", 1}, {"avif.txt", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        tree.File(c.file);
        EXPECT_EQ(slideshow::HandOffsFor(tree / c.file), std::vector<std::string>(c.handOffs, tree / c.file));
    }
}

// A shortcut whose name holds no image type is shown once when its target is an image; other
// shortcuts, and files that only look like one, are not.
TEST(HandOffsFor, ShortcutsToImagesAreHandedOverOnce) {
    ScanTree tree;
    ASSERT_TRUE(platform::CreateShortcut("/elsewhere/beach.TGA", tree / "trip.lnk"));
    ASSERT_TRUE(platform::CreateShortcut("/elsewhere/notes.txt", tree / "notes.lnk"));
    ASSERT_TRUE(platform::CreateShortcut("/pics.jpg/notes.txt", tree / "folder.lnk"));
    ASSERT_TRUE(platform::CreateShortcut("/elsewhere/beach.tga", tree / "beach.tga.lnk"));
    tree.File("broken.lnk");
    EXPECT_EQ(slideshow::HandOffsFor(tree / "trip.lnk"), std::vector<std::string>{tree / "trip.lnk"});
    EXPECT_TRUE(slideshow::HandOffsFor(tree / "notes.lnk").empty());
    EXPECT_TRUE(slideshow::HandOffsFor(tree / "folder.lnk").empty()) << "the target's file name decides";
    EXPECT_EQ(slideshow::HandOffsFor(tree / "beach.tga.lnk"), std::vector<std::string>{tree / "beach.tga.lnk"})
        << "matched through its own name, not a second time through its target";
    EXPECT_TRUE(slideshow::HandOffsFor(tree / "broken.lnk").empty());
}

// File-manager order; subfolders entered where they stand; a wait after every hand-off, the last
// of a listing too (else the last picture of a folder is replaced at once); each file handed over
// with its own folder.
TEST(ScanFolder, WalksTheTreeInOrderAndWaitsBetweenHandOffs) {
    ScanTree tree;
    for (const char* folder : {"old.gif", "sub", "x.jpg"}) std::filesystem::create_directories(tree / folder);
    for (const char* file : {"old.gif/a.bmp", "old.gif/b.txt", "photo.jpeg", "photo.JPG", "photo.jpg.lnk",
                             "scan.tiff", "sub/inner.pcx", "x.jpg/readme.txt", "z.tga", "broken.lnk"})
        tree.File(file);
    ASSERT_TRUE(platform::CreateShortcut("/elsewhere/beach.tga", tree / "trip.lnk"));

    Recorder recorder(tree.path());
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, HooksFor(recorder)), WalkEnd::Completed);
    const Log expected = {
        "status:.",
        // broken.lnk: not a shortcut
        "status:old.gif", "status:old.gif",
        "status:old.gif", "hand:old.gif/a.bmp in old.gif", "wait",  // ".bmp"
        "status:old.gif", "hand:old.gif/a.bmp in old.gif", "wait",  // ".gif" of its folder
        "status:old.gif", "hand:old.gif/b.txt in old.gif", "wait",  // the last of its folder
        "status:.",
        // photo.jpeg: no ".jpg" in it
        "status:.", "hand:photo.JPG in .", "wait",
        "status:.", "hand:photo.jpg.lnk in .", "wait",
        "status:.", "hand:scan.tiff in .", "wait",
        "status:sub", "status:sub", "status:sub", "hand:sub/inner.pcx in sub", "wait", "status:.",
        "status:.", "hand:trip.lnk in .", "wait",
        "status:x.jpg", "status:x.jpg", "status:x.jpg", "hand:x.jpg/readme.txt in x.jpg", "wait",
        "status:.",
        "status:.", "hand:z.tga in .", "wait",  // the last entry of the walk
    };
    EXPECT_EQ(recorder.Log(), expected);
}

// Linux names are bytes: a Latin-1 folder and file are walked and handed over as they are.
TEST(ScanFolder, NamesThatAreNotUtf8AreHandedOverAsTheyAre) {
    ScanTree tree;
    std::filesystem::create_directories(tree / "\xE9t\xE9");
    tree.File("\xE9t\xE9/caf\xE9.jpg");
    Recorder recorder(tree.path());
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, HooksFor(recorder)), WalkEnd::Completed);
    const Log log = recorder.Log();
    EXPECT_NE(std::find(log.begin(), log.end(), "hand:\xE9t\xE9/caf\xE9.jpg in \xE9t\xE9"), log.end());
}

// The viewer is told the next file of the listing, to decode it during the interval; never a
// file of another folder, never the same picture again.
TEST(ScanFolder, EachHandOffNamesTheNextFileOfItsListing) {
    ScanTree tree;
    for (const char* folder : {"old.gif", "sub", "x.jpg"}) std::filesystem::create_directories(tree / folder);
    for (const char* file : {"old.gif/a.bmp", "old.gif/b.txt", "photo.jpeg", "photo.JPG", "photo.jpg.lnk",
                             "scan.tiff", "sub/inner.pcx", "x.jpg/readme.txt", "z.tga"})
        tree.File(file);
    ASSERT_TRUE(platform::CreateShortcut("/elsewhere/beach.tga", tree / "trip.lnk"));

    Recorder recorder(tree.path());
    Log log;
    const std::string root = tree.path() + "/";
    slideshow::ScanHooks hooks = HooksFor(recorder);
    hooks.handOff = [&](const std::string& path, const std::string&) { log.push_back("hand:" + path.substr(root.size())); };
    hooks.readAhead = [&](const std::string& next) { log.push_back("ahead:" + next.substr(root.size())); };
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, hooks), WalkEnd::Completed);
    const Log expected = {
        "hand:old.gif/a.bmp", "hand:old.gif/a.bmp", "ahead:old.gif/b.txt",  // once, after the second
        "hand:old.gif/b.txt",                                                // the end of its listing
        "hand:photo.JPG", "ahead:photo.jpg.lnk",
        "hand:photo.jpg.lnk", "ahead:scan.tiff",
        "hand:scan.tiff",  // a folder comes next
        "hand:sub/inner.pcx",
        "hand:trip.lnk",
        "hand:x.jpg/readme.txt",
        "hand:z.tga",
    };
    EXPECT_EQ(log, expected);
}

TEST(ScanFolder, WithoutSubfoldersAndWithNothingToList) {
    ScanTree tree;
    std::filesystem::create_directories(tree / "sub");
    tree.File("sub/inner.bmp");
    tree.File("top.bmp");
    Recorder flat(tree.path());
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 0, HooksFor(flat)), WalkEnd::Completed);
    EXPECT_EQ(flat.HandOffs(), Log{"hand:top.bmp in ."});

    Recorder missing(tree.path());
    EXPECT_EQ(slideshow::ScanFolder(tree / "gone", 1, HooksFor(missing)), WalkEnd::Completed);
    EXPECT_EQ(missing.Log(), Log{"status:gone"});
}

// A link back to an ancestor would make the walk endless; the folder is walked once.
TEST(ScanFolder, ALinkToAnAncestorIsNotEnteredAgain) {
    ScanTree tree;
    std::filesystem::create_directories(tree / "sub");
    tree.File("sub/a.bmp");
    std::filesystem::create_directory_symlink(tree.path(), tree / "sub/loop");
    tree.File("sub/z.txt");
    Recorder recorder(tree.path());
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, HooksFor(recorder)), WalkEnd::Completed);
    EXPECT_EQ(recorder.HandOffs(), Log{"hand:sub/a.bmp in sub"});
}

TEST(ScanFolder, AStopEndsTheWalkAtOnce) {
    ScanTree tree;
    for (const char* file : {"a.bmp", "b.bmp", "c.bmp"}) tree.File(file);

    // Seen after an advance: nothing more is handed over.
    Recorder afterWait(tree.path());
    int waits = 0;
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, HooksFor(afterWait, [&waits] { return ++waits < 2; })),
              WalkEnd::Stopped);
    EXPECT_EQ(afterWait.HandOffs(), (Log{"hand:a.bmp in .", "hand:b.bmp in ."}));

    // Seen before a hand-off.
    Recorder before(tree.path());
    int asked = 0;
    EXPECT_EQ(slideshow::ScanFolder(tree.path(), 1, HooksFor(before, [] { return true; }, [&asked] { return ++asked > 2; })),
              WalkEnd::Stopped);
    EXPECT_EQ(before.HandOffs(), Log{"hand:a.bmp in ."});
}

}  // namespace
