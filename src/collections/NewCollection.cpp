#include "collections/NewCollection.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <system_error>
#include <vector>

namespace collections {
namespace {

namespace fs = std::filesystem;

// Characters, not bytes: UTF-8 continuation bytes are not counted.
std::size_t CharacterCount(std::string_view text) {
    std::size_t count = 0;
    for (const char c : text)
        if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
    return count;
}

// Whether text shows as nothing: only spaces of any kind (ASCII white space, no-break and
// typographic spaces, zero-width ones), or no characters at all.
bool Blank(std::string_view text) {
    static constexpr std::string_view kSpaces[] = {
        "\u00A0", "\u1680", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
        "\u2008", "\u2009", "\u200A", "\u200B", "\u202F", "\u205F", "\u3000", "\uFEFF"};
    while (!text.empty()) {
        if (std::string_view(" \t\n\v\f\r").find(text.front()) != std::string_view::npos) {
            text.remove_prefix(1);
            continue;
        }
        const auto space = std::find_if(std::begin(kSpaces), std::end(kSpaces),
                                        [text](std::string_view s) { return text.starts_with(s); });
        if (space == std::end(kSpaces)) return false;
        text.remove_prefix(space->size());
    }
    return true;
}

std::vector<std::string_view> Parts(std::string_view name) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t slash; (slash = name.find('/', start)) != std::string_view::npos; start = slash + 1)
        parts.push_back(name.substr(start, slash - start));
    parts.push_back(name.substr(start));
    return parts;
}

bool Inside(const fs::path& folder, const fs::path& base) {
    auto [end, _] = std::mismatch(base.begin(), base.end(), folder.begin(), folder.end());
    return end == base.end();
}

}  // namespace

NewCollectionResult CreateCollection(const std::string& collectionDir, const std::string& name) {
    if (name.empty()) return NewCollectionResult::NoName;
    if (CharacterCount(name) > kMaxCollectionNameChars) return NewCollectionResult::Refused;
    const std::vector<std::string_view> parts = Parts(name);
    for (const std::string_view part : parts)
        if (Blank(part) || part == "." || part == "..") return NewCollectionResult::Refused;

    std::error_code error;
    const fs::path base = fs::canonical(collectionDir, error);
    if (error) return NewCollectionResult::Refused;
    fs::path parent = base;
    for (std::size_t i = 0; i + 1 < parts.size(); ++i) parent /= parts[i];
    // The folders before the last "/" must exist, and stay inside the collection folder however
    // links among them point.
    parent = fs::canonical(parent, error);
    if (error || !fs::is_directory(parent, error) || !Inside(parent, base)) return NewCollectionResult::Refused;
    if (!fs::create_directory(parent / parts.back(), error) || error) return NewCollectionResult::Refused;
    return NewCollectionResult::Created;
}

}  // namespace collections
