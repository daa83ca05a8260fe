#include "transfer/TransferEngine.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <set>
#include <system_error>
#include <utility>

#include "collections/CollectionStore.h"
#include "collections/ImagePatterns.h"
#include "platform/FileOperations.h"
#include "platform/FolderListing.h"
#include "platform/ShellLink.h"

namespace transfer {

// The folders walked, each after its parent, and what the walk met in them, in its order.
struct TransferPlan::Walked {
    struct Folder {
        std::string path;
        std::size_t parent;  // kNoParent for the collection itself
    };
    struct Step {
        std::string entry;  // the collection's file
        std::string file;   // the candidate it gives
        std::uint64_t size = 0;
        bool again = false;     // the same file was met before in this walk
        std::size_t folder = 0; // where entry lies
    };
    static constexpr std::size_t kNoParent = static_cast<std::size_t>(-1);
    std::vector<Folder> folders;
    std::vector<Step> steps;
};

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

using Walk = TransferPlan::Walked;

// The walk: folders in file-manager order, subfolders at their place when asked, each folder
// once (links may lead back to an ancestor), the target folder never. Only candidates that are
// existing regular files are taken; a FIFO or a folder is no file to copy.
class CandidateWalk {
public:
    explicit CandidateWalk(const TransferRequest& request) : m_request(request), m_target(IdOf(request.target)) {}

    Walk Run() {
        Enter(m_request.collection, Walk::kNoParent);
        return std::move(m_walk);
    }

private:
    void Enter(const std::string& folder, std::size_t parent) {
        const std::optional<FileId> id = IdOf(folder);
        if (!id || id == m_target || std::find(m_chain.begin(), m_chain.end(), *id) != m_chain.end()) return;
        m_chain.push_back(*id);
        const std::size_t index = m_walk.folders.size();
        m_walk.folders.push_back({folder, parent});
        for (const platform::FolderEntry& entry : platform::ListFolder(folder)) {
            const std::string path = JoinPath(folder, entry.name);
            if (!entry.isFolder) {
                Take(path, index);
            } else if (m_request.includeSubfolders) {
                Enter(path, index);
            }
        }
        m_chain.pop_back();
    }

    void Take(const std::string& path, std::size_t folder) {
        const std::optional<std::string> candidate = TransferCandidate(path);
        if (!candidate) return;
        Walk::Step step{path, *candidate, 0, !m_paths.insert(*candidate).second, folder};
        if (!step.again) {
            struct stat st;
            if (::stat(candidate->c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return;
            step.again = !m_files.insert({st.st_dev, st.st_ino}).second;
            step.size = static_cast<std::uint64_t>(st.st_size);
        }
        m_walk.steps.push_back(std::move(step));
    }

    const TransferRequest& m_request;
    const std::optional<FileId> m_target;
    Walk m_walk;
    std::vector<FileId> m_chain;   // the folders being walked, outermost first
    std::set<std::string> m_paths; // candidates met, by path
    std::set<FileId> m_files;      // candidates met, by file
};

// The Favourites of the collection store that folder would lie in: root/Collection/Favourites.
bool IsStoreFavourites(const std::string& folder) {
    std::error_code ec;
    std::filesystem::path path = std::filesystem::absolute(folder, ec).lexically_normal();
    if (ec) return false;
    if (!path.has_filename()) path = path.parent_path();
    const std::string root = path.parent_path().parent_path().string();
    return std::filesystem::path(collections::StoreFoldersUnder(root).favourites).lexically_normal() == path;
}

class Transfer {
public:
    Transfer(const TransferRequest& request, const Walk& walk, const TransferHooks& hooks)
        : m_request(request), m_walk(walk), m_hooks(hooks), m_kept(IdOf(request.keptFolder)),
          m_emptied(walk.folders.size(), false) {}

    TransferReport Run() {
        for (const Walk::Step& step : m_walk.steps) {
            if (Cancelled()) {
                m_report.cancelled = true;
                return m_report;
            }
            const std::optional<bool> removed = Take(step);
            if (!removed) return m_report;
            if (*removed) m_emptied[step.folder] = true;
        }
        if (Moving()) RemoveEmptiedFolders();
        return m_report;
    }

private:
    bool Moving() const { return m_request.mode == TransferMode::Move; }
    bool Cancelled() const { return m_hooks.cancelled && m_hooks.cancelled(); }

    // Nothing when cancelled; otherwise whether the entry left its folder.
    std::optional<bool> Take(const Walk::Step& step) {
        if (step.again) {
            // A second shortcut to a file already moved names it no more than the first did.
            return Moving() && m_moved.count(step.file) && step.entry != step.file && RemoveShortcut(step.entry);
        }
        const std::string name = FileName(step.file);
        platform::CopyProgress progress;
        if (m_hooks.bytesDone)
            progress = [&](std::uint64_t copied) { m_hooks.bytesDone(m_report.bytesDone + std::min(copied, step.size)); };
        const platform::FileOpResult result =
            Moving() ? platform::MoveFileIntoFolder(step.file, m_request.target, name, m_hooks.cancelled, progress)
                     : platform::CopyFileIntoFolder(step.file, m_request.target, name, m_hooks.cancelled, progress);
        if (result.status == platform::FileOpStatus::Cancelled) {
            m_report.cancelled = true;
            return std::nullopt;
        }
        bool removed = false;
        if (result.status == platform::FileOpStatus::Failed) {
            m_report.failures.push_back({step.file, result.error});
        } else {
            ++m_report.transferred;
            if (Moving()) {
                m_moved.insert(step.file);
                removed = step.entry == step.file || RemoveShortcut(step.entry);
            }
        }
        ++m_report.filesDone;
        m_report.bytesDone += step.size;
        if (m_hooks.fileDone) m_hooks.fileDone(m_report);
        return removed;
    }

    bool RemoveShortcut(const std::string& shortcut) {
        if (::unlink(shortcut.c_str()) == 0) return true;
        m_report.failures.push_back(
            {shortcut, std::string("its file was moved, but the shortcut could not be removed: ") + std::strerror(errno)});
        return false;
    }

    // A folder that a move took something out of goes too once nothing is left in it; deepest
    // first, so that its parent may then be empty.
    void RemoveEmptiedFolders() {
        for (std::size_t i = m_walk.folders.size(); i-- > 0;) {
            const Walk::Folder& folder = m_walk.folders[i];
            if (!m_emptied[i] || IdOf(folder.path) == m_kept || IsStoreFavourites(folder.path)) continue;
            if (::rmdir(folder.path.c_str()) == 0 && folder.parent != Walk::kNoParent) m_emptied[folder.parent] = true;
        }
    }

    const TransferRequest& m_request;
    const Walk& m_walk;
    const TransferHooks& m_hooks;
    const std::optional<FileId> m_kept;
    std::vector<bool> m_emptied;  // by folder: a move took something out of it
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

TransferPlan PlanTransfer(const TransferRequest& request) {
    TransferPlan plan;
    plan.m_request = request;
    auto walked = std::make_shared<TransferPlan::Walked>();
    *walked = CandidateWalk(request).Run();
    for (const Walk::Step& step : walked->steps) {
        if (step.again) continue;
        ++plan.m_totals.files;
        plan.m_totals.bytes += step.size;
    }
    plan.m_walked = std::move(walked);
    return plan;
}

TransferReport TransferCollectionFiles(const TransferPlan& plan, const TransferHooks& hooks) {
    static const TransferPlan::Walked nothing;
    return Transfer(plan.m_request, plan.m_walked ? *plan.m_walked : nothing, hooks).Run();
}

TransferReport TransferCollectionFiles(const TransferRequest& request, const TransferHooks& hooks) {
    return TransferCollectionFiles(PlanTransfer(request), hooks);
}

}  // namespace transfer
