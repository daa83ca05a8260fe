#include "about/Links.h"

#include <charconv>

#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace about {

namespace {

std::string LinkOrDefault(const platform::ProfileStore& profile, const char* entry, const char* fallback) {
    std::string link = profile.GetString(res::kSectionLinks, entry);
    return link.empty() ? fallback : link;
}

}  // namespace

Links LinksFromProfile(const platform::ProfileStore& profile) {
    return {LinkOrDefault(profile, res::kEntryHomepage, res::kDefaultHomepage),
            LinkOrDefault(profile, res::kEntryFileServer, res::kDefaultFileServer),
            LinkOrDefault(profile, res::kEntryMail, res::kDefaultMail)};
}

std::string VersionLine() {
    char number[32];
    const auto end = std::to_chars(number, number + sizeof number, res::kVersionNumber, std::chars_format::fixed,
                                   res::kVersionDecimals).ptr;
    return std::string(res::kVersionPrefix) + std::string(number, end);
}

}  // namespace about
