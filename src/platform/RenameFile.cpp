/*
 * Checks a new name in two stages. RefusedRename gives a reason without touching the file, but the
 * folder can change afterwards, so RenameWithoutReplacing does not rely on it and lets the kernel
 * refuse a taken name in the same step as the rename.
 */
#include "platform/RenameFile.h"

#include <fcntl.h>
#include <limits.h>
#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Both names lead to the very same file: a file system that ignores case, one name in two cases.
bool SameFile(const std::string& a, const std::string& b) {
    // lstat() does not follow links, so a symbolic link and its target count as two files.
    struct stat sa {}, sb {};
    return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
           sa.st_ino == sb.st_ino;
}

constexpr const char* kNameTaken = "a file of that name is there already";

}  // namespace

std::string RefusedFileName(const std::string& name) {
    if (name.empty()) return "a file name cannot be empty";
    if (name == "." || name == "..") return "\".\" and \"..\" name folders, not files";
    if (name.find('/') != std::string::npos) return "a file name cannot hold \"/\"";
    if (name.find('\0') != std::string::npos) return "a file name cannot hold a zero byte";
    // NAME_MAX counts bytes, not characters: an "é" in UTF-8 uses two.
    if (name.size() > NAME_MAX) return "a file name is at most " + std::to_string(NAME_MAX) + " bytes long";
    return {};
}

std::string RefusedRename(const std::string& path, const std::string& newName) {
    if (std::string why = RefusedFileName(newName); !why.empty()) return why;
    // Keeps the slash: "/a/b.txt" gives "/a/". Without a slash npos + 1 wraps to 0 and the folder
    // is empty.
    const std::string folder = path.substr(0, path.find_last_of('/') + 1);
    const std::string newPath = folder + newName;
    struct stat st {};
    if (newPath != path && ::lstat(newPath.c_str(), &st) == 0 && !SameFile(path, newPath)) return kNameTaken;
    return {};
}

bool RenameWithoutReplacing(const std::string& path, const std::string& newPath, std::string& error) {
    // With RENAME_NOREPLACE a change of case alone would fail with EEXIST, since the new name
    // already finds the file itself.
    const unsigned flags = SameFile(path, newPath) ? 0 : RENAME_NOREPLACE;
    if (::renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), flags) == 0) return true;
    error = errno == EEXIST ? kNameTaken : std::strerror(errno);
    return false;
}

}  // namespace platform
