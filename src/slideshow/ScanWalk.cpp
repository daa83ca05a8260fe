#include "slideshow/ScanWalk.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "platform/FolderListing.h"
#include "platform/ShellLink.h"

namespace slideshow {
namespace {

constexpr std::size_t kShortcutEntry = 1;
constexpr std::size_t kFirstImageEntry = 2;

std::string Upper(std::string_view text) {
    std::string upper(text);
    for (char& c : upper)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return upper;
}

bool Contains(const std::string& upperCandidate, std::string_view pattern) {
    return upperCandidate.find(Upper(pattern)) != std::string::npos;
}

bool MatchesAnImageEntry(const std::string& upperCandidate) {
    return std::any_of(g_scanPatterns.begin() + kFirstImageEntry, g_scanPatterns.end(),
                       [&](std::string_view pattern) { return Contains(upperCandidate, pattern); });
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

using FolderId = std::pair<dev_t, ino_t>;

class Walker {
public:
    explicit Walker(const ScanHooks& hooks) : m_hooks(hooks) {}

    WalkEnd Walk(const std::string& folder, int includeSubfolders) {
        struct stat st;
        const bool known = ::stat(folder.c_str(), &st) == 0;
        if (known) {
            const FolderId id{st.st_dev, st.st_ino};
            if (std::find(m_chain.begin(), m_chain.end(), id) != m_chain.end()) return WalkEnd::Completed;
            m_chain.push_back(id);
        }
        const WalkEnd end = WalkListing(folder, includeSubfolders);
        if (known) m_chain.pop_back();
        return end;
    }

private:
    WalkEnd WalkListing(const std::string& folder, int includeSubfolders) {
        m_hooks.status(folder);
        const std::vector<platform::FolderEntry> entries = platform::ListFolder(folder);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            if (m_hooks.stopped()) return WalkEnd::Stopped;
            const bool more = i + 1 < entries.size();
            const std::string path = JoinPath(folder, entries[i].name);
            if (entries[i].isFolder) {
                if (!includeSubfolders) continue;
                m_hooks.status(path);
                if (Walk(path, includeSubfolders) == WalkEnd::Stopped) return WalkEnd::Stopped;
                m_hooks.status(folder);
                continue;
            }
            // A pipe, device or socket is no picture, and opening one could hang the viewer.
            if (!entries[i].isRegularFile) continue;
            for (const std::string& candidate : HandOffsFor(path)) {
                if (m_hooks.stopped()) return WalkEnd::Stopped;
                m_hooks.status(folder);
                m_hooks.handOff(candidate, folder);
                if (more && !m_hooks.waitForAdvance()) return WalkEnd::Stopped;
            }
        }
        return WalkEnd::Completed;
    }

    const ScanHooks& m_hooks;
    std::vector<FolderId> m_chain;  // the folders being walked, outermost first
};

}  // namespace

std::vector<std::string> HandOffsFor(const std::string& path) {
    std::vector<std::string> handOffs;
    const std::string upperPath = Upper(path);
    for (std::size_t entry = kShortcutEntry; entry < g_scanPatterns.size(); ++entry) {
        if (entry == kShortcutEntry) {
            if (Contains(Upper(FileName(path)), g_scanPatterns[entry]) && !MatchesAnImageEntry(upperPath) &&
                MatchesAnImageEntry(Upper(platform::ResolveShortcut(path).fileName)))
                handOffs.push_back(path);
        } else if (Contains(upperPath, g_scanPatterns[entry])) {
            handOffs.push_back(path);
        }
    }
    return handOffs;
}

WalkEnd ScanFolder(const std::string& folder, int includeSubfolders, const ScanHooks& hooks) {
    return Walker(hooks).Walk(folder, includeSubfolders);
}

}  // namespace slideshow
