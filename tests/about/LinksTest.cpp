#include "about/Links.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "platform/ProfileStore.h"
#include "support/TempFolder.h"

namespace {

TEST(VersionLine, ThreeDecimalsWithAPointInAnyLocale) {
    EXPECT_EQ(about::VersionLine(), "Kalidrome version 2.500");
    // A locale that writes decimal commas must not change the line.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") || std::setlocale(LC_ALL, "fr_FR.UTF-8")) {
        EXPECT_EQ(about::VersionLine(), "Kalidrome version 2.500");
    }
    std::setlocale(LC_ALL, "C");
}

TEST(Links, ProgramsOwnLinksUnlessTheProfileNamesOthers) {
    TempFolder folder;
    platform::ProfileStore profile(folder / "Kalidrome.ini");
    const about::Links defaults = about::LinksFromProfile(profile);
    EXPECT_EQ(defaults.homepage.rfind("https://", 0), 0u);
    EXPECT_EQ(defaults.fileServer.rfind("ftp://", 0), 0u);
    EXPECT_EQ(defaults.mail.rfind("mailto:", 0), 0u);
    for (const std::string& link : {defaults.homepage, defaults.fileServer, defaults.mail})
        EXPECT_NE(link.find("kalidrome"), std::string::npos) << link;

    ASSERT_TRUE(profile.WriteString("Links", "Homepage", "https://pictures.example.net/"));
    ASSERT_TRUE(profile.WriteString("Links", "Mail", "mailto:someone@example.net"));
    ASSERT_TRUE(profile.WriteString("Links", "FileServer", ""));  // empty: the program's own
    const about::Links chosen = about::LinksFromProfile(profile);
    EXPECT_EQ(chosen.homepage, "https://pictures.example.net/");
    EXPECT_EQ(chosen.mail, "mailto:someone@example.net");
    EXPECT_EQ(chosen.fileServer, defaults.fileServer);
}

}  // namespace
