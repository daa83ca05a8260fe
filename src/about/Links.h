#pragma once
// The program's three links and its version line, as the About box and the banner show them.
#include <string>

namespace platform {
class ProfileStore;
}

namespace about {

struct Links {
    std::string homepage;
    std::string fileServer;
    std::string mail;  // a "mailto:" address
};

// The links of the profile's "Links" section; an entry that is absent or empty gives the
// program's own link.
Links LinksFromProfile(const platform::ProfileStore& profile);

// "Kalidrome version 2.500": the version number with three decimals and a point, in any locale.
std::string VersionLine();

}  // namespace about
