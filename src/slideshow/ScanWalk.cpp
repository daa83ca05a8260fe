#include "slideshow/ScanWalk.h"

#include <sys/stat.h>

#include <algorithm>
#include <utility>

#include "collections/ImagePatterns.h"
#include "platform/FolderListing.h"
#include "platform/ShellLink.h"

namespace slideshow {
namespace {

using collections::ContainsImagePattern;
using collections::ContainsPattern;
using collections::g_imagePatterns;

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
            const platform::FolderEntry& entry = entries[i];
            if (m_hooks.stopped()) return WalkEnd::Stopped;
            const std::string path = JoinPath(folder, entry.name);
            if (entry.isFolder) {
                if (!includeSubfolders) continue;
                m_hooks.status(path);
                if (Walk(path, includeSubfolders) == WalkEnd::Stopped) return WalkEnd::Stopped;
                m_hooks.status(folder);
                continue;
            }
            // A pipe, device or socket is no picture, and opening one could hang the viewer.
            if (!entry.isRegularFile) continue;
            const std::vector<std::string> handOffs = HandOffsFor(path);
            for (std::size_t k = 0; k < handOffs.size(); ++k) {
                if (m_hooks.stopped()) return WalkEnd::Stopped;
                m_hooks.status(folder);
                m_hooks.handOff(handOffs[k], folder);
                // A file handed over twice is the same picture: nothing to read ahead for it.
                if (m_hooks.readAhead && k + 1 == handOffs.size())
                    if (const std::string next = NextInListing(folder, entries, i + 1); !next.empty())
                        m_hooks.readAhead(next);
                // Also after the last entry of a listing: every picture stays for its interval.
                if (!m_hooks.waitForAdvance()) return WalkEnd::Stopped;
            }
        }
        return WalkEnd::Completed;
    }

    // The next file of the listing from `from` on that is handed over, when no folder comes
    // first; a look at a few entries only, so that a folder of other files costs nothing.
    static std::string NextInListing(const std::string& folder, const std::vector<platform::FolderEntry>& entries,
                                     std::size_t from) {
        constexpr std::size_t kLook = 32;
        for (std::size_t i = from; i < entries.size() && i < from + kLook; ++i) {
            if (entries[i].isFolder) return {};
            if (!entries[i].isRegularFile) continue;
            const std::vector<std::string> handOffs = HandOffsFor(JoinPath(folder, entries[i].name));
            if (!handOffs.empty()) return handOffs.front();
        }
        return {};
    }

    const ScanHooks& m_hooks;
    std::vector<FolderId> m_chain;  // the folders being walked, outermost first
};

}  // namespace

std::vector<std::string> HandOffsFor(const std::string& path) {
    std::vector<std::string> handOffs;
    for (std::size_t entry = collections::kShortcutPattern; entry < g_imagePatterns.size(); ++entry) {
        if (entry == collections::kShortcutPattern) {
            if (ContainsPattern(FileName(path), g_imagePatterns[entry]) && !ContainsImagePattern(path) &&
                ContainsImagePattern(platform::ResolveShortcut(path).fileName))
                handOffs.push_back(path);
        } else if (ContainsPattern(path, g_imagePatterns[entry])) {
            handOffs.push_back(path);
        }
    }
    return handOffs;
}

WalkEnd ScanFolder(const std::string& folder, int includeSubfolders, const ScanHooks& hooks) {
    return Walker(hooks).Walk(folder, includeSubfolders);
}

}  // namespace slideshow
