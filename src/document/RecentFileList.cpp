#include "document/RecentFileList.h"

#include <algorithm>

#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace document {
namespace {

std::string EntryName(std::size_t index) { return "File" + std::to_string(index + 1); }

}  // namespace

void RecentFileList::Load(const platform::ProfileStore& profile) {
    m_files.clear();
    for (std::size_t i = 0; i < m_max; ++i) {
        std::string path = profile.GetString(res::kSectionRecentFiles, EntryName(i));
        if (!path.empty() && std::find(m_files.begin(), m_files.end(), path) == m_files.end())
            m_files.push_back(std::move(path));
    }
}

void RecentFileList::Add(const std::string& path, platform::ProfileStore& profile) {
    if (path.empty() || m_max == 0) return;
    const std::size_t before = m_files.size();
    m_files.erase(std::remove(m_files.begin(), m_files.end(), path), m_files.end());
    m_files.insert(m_files.begin(), path);
    if (m_files.size() > m_max) m_files.resize(m_max);
    Save(profile, before);
}

void RecentFileList::Remove(std::size_t index, platform::ProfileStore& profile) {
    if (index >= m_files.size()) return;
    const std::size_t before = m_files.size();
    m_files.erase(m_files.begin() + static_cast<std::ptrdiff_t>(index));
    Save(profile, before);
}

void RecentFileList::Forget(const std::string& path, platform::ProfileStore& profile) {
    const auto found = std::find(m_files.begin(), m_files.end(), path);
    if (found != m_files.end()) Remove(static_cast<std::size_t>(found - m_files.begin()), profile);
}

void RecentFileList::Rename(const std::string& from, const std::string& to, platform::ProfileStore& profile) {
    if (to.empty() || std::find(m_files.begin(), m_files.end(), from) == m_files.end()) return;
    const std::size_t before = m_files.size();
    // Listed already under the new path: that entry goes, the renamed one keeps its place.
    std::vector<std::string> files;
    for (const std::string& file : m_files)
        if (file != to) files.push_back(file == from ? to : file);
    m_files = std::move(files);
    Save(profile, before);
}

void RecentFileList::Save(platform::ProfileStore& profile, std::size_t previousCount) const {
    platform::ProfileStore::Entries entries;
    for (std::size_t i = 0; i < m_files.size(); ++i) entries.emplace_back(EntryName(i), m_files[i]);
    for (std::size_t i = m_files.size(); i < std::max(previousCount, m_max); ++i)
        entries.emplace_back(EntryName(i), std::nullopt);
    profile.WriteEntries(res::kSectionRecentFiles, entries);
}

}  // namespace document
