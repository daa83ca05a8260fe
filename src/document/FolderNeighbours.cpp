#include "document/FolderNeighbours.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <iterator>
#include <vector>

#include "picobject/Codecs.h"
#include "platform/FolderListing.h"

namespace document {

namespace {

// The longest signature DetectFormat looks at (the Targa header).
constexpr std::size_t kSniffBytes = 18;

}  // namespace

bool LooksLikePicture(const std::string& path) {
    // A pipe or a device would block or never end: only regular files are opened.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto source = platform::OpenFileSource(path);
    if (!source) return false;
    std::uint8_t head[kSniffBytes] = {};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), sizeof head));
    if (n == 0 || !source->ReadAt(0, head, n)) return false;
    platform::ByteReader in(std::span<const std::uint8_t>(head, n));
    return picobject::DetectFormat(in) != picobject::Format::None;
}

std::string FolderNeighbour(const std::string& shownPath, FolderStep step) {
    const std::filesystem::path shown(shownPath);
    const std::string folder = shown.parent_path().string();
    const std::string name = shown.filename().string();
    if (folder.empty() || name.empty()) return {};

    std::vector<std::string> files;
    for (platform::FolderEntry& entry : platform::ListFolder(folder))
        if (!entry.isFolder) files.push_back(std::move(entry.name));
    const auto less = [](const std::string& a, const std::string& b) { return platform::FileManagerLess(a, b); };
    // Where the shown name stands (or stood): [at, past) is it, empty when it is gone.
    const auto at = std::lower_bound(files.begin(), files.end(), name, less);
    const auto past = at != files.end() && *at == name ? std::next(at) : at;

    const auto firstPicture = [&](auto begin, auto end) -> std::string {
        for (auto it = begin; it != end; ++it) {
            std::string path = (std::filesystem::path(folder) / *it).string();
            if (LooksLikePicture(path)) return path;
        }
        return {};
    };
    // Home and End on the picture already shown lead nowhere, like a step past the end.
    const auto unlessShown = [&](std::string path) {
        return std::filesystem::path(path).filename() == name ? std::string() : path;
    };
    switch (step) {
        case FolderStep::Next: return firstPicture(past, files.end());
        case FolderStep::Previous: return firstPicture(std::make_reverse_iterator(at), files.rend());
        case FolderStep::First: return unlessShown(firstPicture(files.begin(), files.end()));
        case FolderStep::Last: return unlessShown(firstPicture(files.rbegin(), files.rend()));
    }
    return {};
}

}  // namespace document
