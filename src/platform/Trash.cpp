#include "platform/Trash.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <vector>

namespace fs = std::filesystem;

namespace platform {
namespace {

constexpr const char* kInfoSuffix = ".trashinfo";

// The topmost folder above path on the same file system: where a volume keeps its Trash.
fs::path VolumeTop(const fs::path& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return {};
    fs::path top = path;
    while (top.has_parent_path() && top != top.root_path()) {
        struct stat up {};
        if (::stat(top.parent_path().c_str(), &up) != 0 || up.st_dev != st.st_dev) break;
        top = top.parent_path();
    }
    return top;
}

// The Trash folders GIO may choose for a file of folder: the home Trash and the volume's two.
std::vector<fs::path> TrashCandidates(const fs::path& folder) {
    std::vector<fs::path> folders{fs::path(g_get_user_data_dir()) / "Trash"};
    const fs::path top = VolumeTop(folder);
    if (!top.empty()) {
        const std::string uid = std::to_string(::getuid());
        folders.push_back(top / ".Trash" / uid);
        folders.push_back(top / (".Trash-" + uid));
    }
    return folders;
}

std::set<std::string> InfoNames(const fs::path& trash) {
    std::set<std::string> names;
    std::error_code error;
    for (fs::directory_iterator it(trash / "info", error), end; !error && it != end; it.increment(error))
        if (it->path().extension() == kInfoSuffix) names.insert(it->path().filename().string());
    return names;
}

// The path a .trashinfo records: absolute, or relative to the volume's top for a volume's Trash.
fs::path RecordedPath(const fs::path& info, const fs::path& trash) {
    std::ifstream in(info);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("Path=", 0) != 0) continue;
        char* raw = g_uri_unescape_string(line.c_str() + 5, nullptr);
        if (!raw) return {};
        fs::path recorded(raw);
        g_free(raw);
        if (recorded.is_relative()) recorded = VolumeTop(trash) / recorded;
        return recorded;
    }
    return {};
}

// A path with its folder's links resolved; the file's own name is kept (a link is trashed itself).
fs::path Settled(const fs::path& path) {
    std::error_code error;
    const fs::path folder = fs::weakly_canonical(path.parent_path(), error);
    return (error ? path.parent_path() : folder) / path.filename();
}

}  // namespace

std::optional<TrashedFile> MoveToTrash(const std::string& path, std::string& error) {
    std::error_code ec;
    const fs::path original = fs::absolute(path, ec).lexically_normal();
    const fs::path settled = Settled(original);
    const std::vector<fs::path> candidates = TrashCandidates(original.parent_path());
    std::map<fs::path, std::set<std::string>> before;
    for (const fs::path& trash : candidates) before[trash] = InfoNames(trash);

    GFile* file = g_file_new_for_path(original.c_str());
    GError* failure = nullptr;
    const gboolean trashed = g_file_trash(file, nullptr, &failure);
    g_object_unref(file);
    if (!trashed) {
        error = failure ? failure->message : "the file could not be moved to the Trash";
        if (failure) g_error_free(failure);
        return std::nullopt;
    }
    // GIO does not say where the file went: its record is the new one that names it.
    for (const fs::path& trash : candidates) {
        for (const std::string& name : InfoNames(trash)) {
            if (before[trash].count(name)) continue;
            const fs::path info = trash / "info" / name;
            if (Settled(RecordedPath(info, trash)) != settled) continue;
            const std::string kept = name.substr(0, name.size() - std::strlen(kInfoSuffix));
            return TrashedFile{original.string(), (trash / "files" / kept).string(), info.string()};
        }
    }
    // In the Trash, but not where it could be put back from.
    return TrashedFile{original.string(), {}, {}};
}

bool RestoreFromTrash(const TrashedFile& file, std::string& error) {
    if (file.kept.empty()) {
        error = "the Trash does not say where it keeps the file";
        return false;
    }
    struct stat st {};
    if (::lstat(file.kept.c_str(), &st) != 0) {
        error = "the Trash no longer holds it";
        return false;
    }
    // Never over a file that took its place meanwhile.
    if (::renameat2(AT_FDCWD, file.kept.c_str(), AT_FDCWD, file.original.c_str(), RENAME_NOREPLACE) != 0) {
        error = errno == EEXIST ? "a file now stands there" : std::strerror(errno);
        return false;
    }
    ::unlink(file.info.c_str());
    return true;
}

bool DeleteForGood(const std::string& path, std::string& error) {
    if (::unlink(path.c_str()) == 0) return true;
    error = std::strerror(errno);
    return false;
}

}  // namespace platform
