// What a name typed into "New collection" makes, and what it is refused for.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "collections/NewCollection.h"
#include "support/TempFolder.h"

namespace {

using namespace collections;
namespace fs = std::filesystem;

TEST(NewCollection, NameRules) {
    TempFolder temp;
    const std::string dir = temp / "Collection";
    const std::string outside = temp / "outside";
    fs::create_directories(dir + "/Favourites");
    fs::create_directories(outside);
    fs::create_directory_symlink(outside, dir + "/away");
    const struct {
        std::string name;
        NewCollectionResult result;
        const char* made;  // the folder it makes, under dir
    } cases[] = {
        {"Trips", NewCollectionResult::Created, "Trips"},
        {"Trips", NewCollectionResult::Refused, nullptr},  // exists now
        {"Favourites", NewCollectionResult::Refused, nullptr},
        {"", NewCollectionResult::NoName, nullptr},
        // Only spaces would show as a blank menu entry.
        {"   ", NewCollectionResult::Refused, nullptr},
        {" \t\u00A0\u2003\u200B\u3000 ", NewCollectionResult::Refused, nullptr},
        {"Favourites/  ", NewCollectionResult::Refused, nullptr},
        {" Old trips ", NewCollectionResult::Created, " Old trips "},
        {std::string(255, 'x'), NewCollectionResult::Created, nullptr},
        {std::string(257, 'y'), NewCollectionResult::Refused, nullptr},
        {std::string(256, 'z'), NewCollectionResult::Refused, nullptr},  // longer than a file name may be
        {"Favourites/Trips", NewCollectionResult::Created, "Favourites/Trips"},
        {"Été 2019", NewCollectionResult::Created, "Été 2019"},
        {"../x", NewCollectionResult::Refused, nullptr},
        {"a/b", NewCollectionResult::Refused, nullptr},  // a is missing
        {".", NewCollectionResult::Refused, nullptr},
        {"..", NewCollectionResult::Refused, nullptr},
        {"Favourites/", NewCollectionResult::Refused, nullptr},
        {"Favourites/./x", NewCollectionResult::Refused, nullptr},
        {outside + "/abs", NewCollectionResult::Refused, nullptr},
        {"away/x", NewCollectionResult::Refused, nullptr},  // a link out of the collection folder
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(CreateCollection(dir, c.name), c.result);
        if (c.made) {
            EXPECT_TRUE(fs::is_directory(dir + "/" + c.made));
        }
    }
    EXPECT_FALSE(fs::exists(temp / "x"));
    EXPECT_FALSE(fs::exists(dir + "/a"));
    EXPECT_FALSE(fs::exists(dir + "/   "));
    EXPECT_FALSE(fs::exists(dir + "/Favourites/  "));
    EXPECT_TRUE(fs::is_empty(outside));
    EXPECT_EQ(CreateCollection(temp / "missing", "Trips"), NewCollectionResult::Refused);
}

}  // namespace
