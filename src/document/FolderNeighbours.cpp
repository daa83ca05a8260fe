#include "document/FolderNeighbours.h"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <iterator>

#include "picobject/Codecs.h"
#include "platform/FolderListing.h"

namespace document {

namespace {

constexpr std::chrono::seconds kRecentChange{2};

}  // namespace

bool LooksLikePicture(const std::string& path) {
    // A pipe or a device would block or never end: only regular files are opened.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return false;
    auto source = platform::OpenFileSource(path);
    if (!source) return false;
    std::uint8_t head[picobject::kSniffBytes] = {};
    const std::size_t n = static_cast<std::size_t>(std::min<std::uint64_t>(source->size(), sizeof head));
    if (n == 0 || !source->ReadAt(0, head, n)) return false;
    platform::ByteReader in(std::span<const std::uint8_t>(head, n));
    return picobject::DetectFormat(in) != picobject::Format::None;
}

void FolderNeighbours::Refresh(const std::string& folder) {
    std::error_code ec;
    const auto changed = std::filesystem::last_write_time(folder, ec);
    if (!ec && folder == m_folder && changed == m_changed) return;
    m_folder = folder;
    // A change time is only as fine as the clock that stamps it: a folder changed a moment ago
    // may change again under the same stamp, so its listing is not kept.
    using Clock = std::filesystem::file_time_type::clock;
    m_changed = !ec && Clock::now() - changed > kRecentChange ? changed : std::filesystem::file_time_type{};
    m_files.clear();
    m_notPictures.clear();
    for (platform::FolderEntry& entry : platform::ListFolder(folder))
        if (!entry.isFolder) m_files.push_back(std::move(entry.name));
}

std::string FolderNeighbours::Step(const std::string& shownPath, FolderStep step) {
    const std::filesystem::path shown(shownPath);
    const std::string folder = shown.parent_path().string();
    const std::string name = shown.filename().string();
    if (folder.empty() || name.empty()) return {};
    Refresh(folder);

    const auto less = [](const std::string& a, const std::string& b) { return platform::FileManagerLess(a, b); };
    // Where the shown name stands (or stood): [at, past) is it, empty when it is gone.
    const auto at = std::lower_bound(m_files.begin(), m_files.end(), name, less);
    const auto past = at != m_files.end() && *at == name ? std::next(at) : at;

    const auto firstPicture = [&](auto begin, auto end) -> std::string {
        for (auto it = begin; it != end; ++it) {
            if (m_notPictures.contains(*it)) continue;
            std::string path = (std::filesystem::path(folder) / *it).string();
            if (LooksLikePicture(path)) return path;
            m_notPictures.insert(*it);
        }
        return {};
    };
    // Home and End on the picture already shown lead nowhere, like a step past the end.
    const auto unlessShown = [&](std::string path) {
        return std::filesystem::path(path).filename() == name ? std::string() : path;
    };
    switch (step) {
        case FolderStep::Next: return firstPicture(past, m_files.end());
        case FolderStep::Previous: return firstPicture(std::make_reverse_iterator(at), m_files.rend());
        case FolderStep::First: return unlessShown(firstPicture(m_files.begin(), m_files.end()));
        case FolderStep::Last: return unlessShown(firstPicture(m_files.rbegin(), m_files.rend()));
    }
    return {};
}

}  // namespace document
