#include "transfer/TransferEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <set>
#include <utility>

#include "collections/ImagePatterns.h"
#include "platform/FileOperations.h"
#include "platform/FolderListing.h"
#include "platform/ShellLink.h"

namespace transfer {
namespace {

using FileId = std::pair<dev_t, ino_t>;

std::optional<FileId> IdOf(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return std::nullopt;
    return FileId{st.st_dev, st.st_ino};
}

std::string JoinPath(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::string FileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// One candidate met by the walk.
struct Found {
    std::string entry;      // the collection's file
    std::string candidate;  // the file it gives
    std::uint64_t size = 0;
    bool again = false;     // the same file was met before in this walk
};

enum class Visit { Kept, Removed, Stop };  // Removed: the entry left the folder walked

// The walk of both operations: folders in file-manager order, subfolders at their place when
// asked, each folder once (links may lead back to an ancestor), the target folder never. Only
// candidates that are existing regular files are visited; a FIFO or a folder is no file to copy.
class CandidateWalk {
public:
    CandidateWalk(const TransferRequest& request, std::function<Visit(const Found&)> visit,
                  std::function<bool(const std::string& folder)> emptied = {})
        : m_request(request), m_target(IdOf(request.target)), m_visit(std::move(visit)),
          m_emptied(std::move(emptied)) {}

    void Run() { Walk(m_request.collection); }

private:
    // Nothing when the walk was stopped; otherwise whether the folder itself was removed.
    std::optional<bool> Walk(const std::string& folder) {
        const std::optional<FileId> id = IdOf(folder);
        if (!id || id == m_target || std::find(m_chain.begin(), m_chain.end(), *id) != m_chain.end())
            return false;
        m_chain.push_back(*id);
        bool removed = false;
        for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
            const std::string path = JoinPath(folder, entry.name);
            std::optional<bool> removedHere = false;
            if (entry.isFolder) {
                if (m_request.includeSubfolders) removedHere = Walk(path);
            } else {
                removedHere = VisitEntry(path);
            }
            if (!removedHere) return std::nullopt;
            removed = removed || *removedHere;
        }
        m_chain.pop_back();
        return removed && m_emptied && m_emptied(folder);
    }

    // Nothing when the walk was stopped; otherwise whether the entry left its folder.
    std::optional<bool> VisitEntry(const std::string& path) {
        const std::optional<std::string> candidate = TransferCandidate(path);
        if (!candidate) return false;
        Found found{path, *candidate, 0, !m_paths.insert(*candidate).second};
        if (!found.again) {
            struct stat st;
            if (::stat(candidate->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
            found.again = !m_files.insert({st.st_dev, st.st_ino}).second;
            found.size = static_cast<std::uint64_t>(st.st_size);
        }
        const Visit visit = m_visit(found);
        if (visit == Visit::Stop) return std::nullopt;
        return visit == Visit::Removed;
    }

    const TransferRequest& m_request;
    const std::optional<FileId> m_target;
    std::function<Visit(const Found&)> m_visit;
    std::function<bool(const std::string&)> m_emptied;
    std::vector<FileId> m_chain;   // the folders being walked, outermost first
    std::set<std::string> m_paths; // candidates met, by path
    std::set<FileId> m_files;      // candidates met, by file
};

class Transfer {
public:
    Transfer(const TransferRequest& request, const TransferHooks& hooks)
        : m_request(request), m_hooks(hooks), m_kept(IdOf(request.keptFolder)) {}

    TransferReport Run() {
        CandidateWalk walk(
            m_request, [this](const Found& found) { return Take(found); },
            [this](const std::string& folder) { return RemoveIfEmpty(folder); });
        walk.Run();
        return m_report;
    }

private:
    bool Moving() const { return m_request.mode == TransferMode::Move; }
    bool Cancelled() const { return m_hooks.cancelled && m_hooks.cancelled(); }

    Visit Take(const Found& found) {
        if (Cancelled()) {
            m_report.cancelled = true;
            return Visit::Stop;
        }
        if (found.again) {
            // A second shortcut to a file already moved names it no more than the first did.
            return Moving() && m_moved.count(found.candidate) && found.entry != found.candidate
                       ? RemoveShortcut(found.entry)
                       : Visit::Kept;
        }
        const std::string name = FileName(found.candidate);
        const platform::FileOpResult result =
            Moving() ? platform::MoveFileIntoFolder(found.candidate, m_request.target, name, m_hooks.cancelled)
                     : platform::CopyFileIntoFolder(found.candidate, m_request.target, name, m_hooks.cancelled);
        if (result.status == platform::FileOpStatus::Cancelled) {
            m_report.cancelled = true;
            return Visit::Stop;
        }
        Visit visit = Visit::Kept;
        if (result.status == platform::FileOpStatus::Failed) {
            m_report.failures.push_back({found.candidate, result.error});
        } else {
            ++m_report.transferred;
            if (Moving()) {
                m_moved.insert(found.candidate);
                visit = found.entry == found.candidate ? Visit::Removed : RemoveShortcut(found.entry);
            }
        }
        ++m_report.filesDone;
        m_report.bytesDone += found.size;
        if (m_hooks.fileDone) m_hooks.fileDone(m_report);
        return visit;
    }

    Visit RemoveShortcut(const std::string& shortcut) {
        if (::unlink(shortcut.c_str()) == 0) return Visit::Removed;
        m_report.failures.push_back(
            {shortcut, std::string("its file was moved, but the shortcut could not be removed: ") + std::strerror(errno)});
        return Visit::Kept;
    }

    // After a move took something out of folder: the folder goes too once nothing is left in it.
    bool RemoveIfEmpty(const std::string& folder) {
        if (m_report.cancelled || !Moving() || IdOf(folder) == m_kept) return false;
        return ::rmdir(folder.c_str()) == 0;
    }

    const TransferRequest& m_request;
    const TransferHooks& m_hooks;
    const std::optional<FileId> m_kept;
    std::set<std::string> m_moved;
    TransferReport m_report;
};

}  // namespace

std::optional<std::string> TransferCandidate(const std::string& entryPath) {
    using collections::ContainsImagePattern;
    using collections::ContainsPattern;
    using collections::g_imagePatterns;
    if (ContainsPattern(entryPath, g_imagePatterns[collections::kShortcutPattern])) {
        const std::string target = platform::ResolveShortcut(entryPath).path;
        if (ContainsImagePattern(target)) return target;
    }
    if (ContainsImagePattern(entryPath)) return entryPath;
    return std::nullopt;
}

void CountCollectionFiles(const TransferRequest& request, CollectionTotals& totals) {
    CandidateWalk walk(request, [&](const Found& found) {
        if (!found.again) {
            ++totals.files;
            totals.bytes += found.size;
        }
        return Visit::Kept;
    });
    walk.Run();
}

TransferReport TransferCollectionFiles(const TransferRequest& request, const TransferHooks& hooks) {
    return Transfer(request, hooks).Run();
}

}  // namespace transfer
