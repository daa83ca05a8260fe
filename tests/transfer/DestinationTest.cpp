// The folder page 1 builds from the collection and the target, and creates one level of.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/TempFolder.h"
#include "transfer/Destination.h"

namespace {

TEST(Destination, NamedAfterTheCollection) {
    const struct {
        const char* collection;
        const char* target;
        const char* expected;
    } cases[] = {
        {"/pics/Holiday", "/backup", "/backup/Holiday"},
        {"/pics/Holiday", "/backup/", "/backup/Holiday"},
        {"/pics/Holiday/", "/backup", "/backup/Holiday"},
        {"/pics/Trip.2020", "/backup", "/backup/Trip.2020"},
        {"/", "/backup", "/backup/root"},
        {"/", "/", "/root"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(transfer::DestinationFolder(c.collection, c.target), c.expected) << c.collection << " " << c.target;
}

TEST(Destination, CreatesTheLastLevelOnly) {
    TempFolder dir;
    std::string error;
    EXPECT_TRUE(transfer::CreateDestinationFolder(dir / "Holiday", error)) << error;
    EXPECT_TRUE(transfer::CreateDestinationFolder(dir / "Holiday", error)) << "already there is fine";
    EXPECT_FALSE(transfer::CreateDestinationFolder(dir / "missing/Holiday", error));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(std::filesystem::exists(dir / "missing"));
}

}  // namespace
