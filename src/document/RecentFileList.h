#pragma once
// The recent-file list: the last files opened, newest first, kept in the settings profile as
// "Recent File List"/"File1".."FileN".
#include <cstddef>
#include <string>
#include <vector>

namespace platform {
class ProfileStore;
}

namespace document {

class RecentFileList {
public:
    explicit RecentFileList(std::size_t maxFiles) : m_max(maxFiles) {}

    void Load(const platform::ProfileStore& profile);
    // Moves the path to the front (paths compare exactly: file names are case-sensitive here),
    // drops the oldest beyond the limit, and stores the list.
    void Add(const std::string& path, platform::ProfileStore& profile);
    void Remove(std::size_t index, platform::ProfileStore& profile);
    // Drops the path, when listed.
    void Forget(const std::string& path, platform::ProfileStore& profile);
    // The file was renamed or moved: its entry keeps its place under the new path.
    void Rename(const std::string& from, const std::string& to, platform::ProfileStore& profile);

    const std::vector<std::string>& Files() const { return m_files; }
    std::size_t MaxFiles() const { return m_max; }

private:
    void Save(platform::ProfileStore& profile, std::size_t previousCount) const;

    std::size_t m_max;
    std::vector<std::string> m_files;
};

}  // namespace document
