#include "transfer/Destination.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace transfer {
namespace {

// Whether path names an existing folder; otherwise why not, calling it what.
bool ExistingFolder(const std::string& path, const std::string& what, struct stat& st, std::string& error) {
    if (::stat(path.c_str(), &st) != 0) {
        error = what + " " + path + " cannot be opened: " + std::strerror(errno);
        return false;
    }
    if (!S_ISDIR(st.st_mode)) {
        error = what + " " + path + " is not a folder";
        return false;
    }
    return true;
}

}  // namespace

std::string DestinationName(const std::string& collectionPath) {
    const std::size_t end = collectionPath.find_last_not_of('/');
    if (end == std::string::npos) return "root";
    const std::size_t slash = collectionPath.rfind('/', end);
    return collectionPath.substr(slash == std::string::npos ? 0 : slash + 1,
                                 slash == std::string::npos ? end + 1 : end - slash);
}

std::string DestinationFolder(const std::string& collectionPath, const std::string& targetFolder) {
    const bool separated = !targetFolder.empty() && targetFolder.back() == '/';
    return targetFolder + (separated ? "" : "/") + DestinationName(collectionPath);
}

bool CreateDestinationFolder(const std::string& destination, std::string& error) {
    std::error_code ec;
    std::filesystem::create_directory(destination, ec);
    if (!ec && std::filesystem::is_directory(destination, ec)) return true;
    error = ec ? ec.message() : "not a folder";
    return false;
}

bool PrepareDestination(const std::string& collection, const std::string& targetFolder, std::string& destination,
                        std::string& error) {
    struct stat collectionStat;
    struct stat targetStat;
    if (collection.empty()) {
        error = "no collection was chosen";
        return false;
    }
    if (!ExistingFolder(collection, "the collection", collectionStat, error)) return false;
    if (targetFolder.empty()) {
        error = "no target folder was given";
        return false;
    }
    if (targetFolder.front() != '/') {
        error = "the target folder must be a full path, starting with /: " + targetFolder;
        return false;
    }
    if (!ExistingFolder(targetFolder, "the target folder", targetStat, error)) return false;
    const std::string folder = DestinationFolder(collection, targetFolder);
    struct stat folderStat;
    if (::stat(folder.c_str(), &folderStat) == 0 && folderStat.st_dev == collectionStat.st_dev &&
        folderStat.st_ino == collectionStat.st_ino) {
        error = "the folder " + folder + " is the collection itself";
        return false;
    }
    std::string reason;
    if (!CreateDestinationFolder(folder, reason)) {
        error = "cannot create the folder " + folder + ": " + reason;
        return false;
    }
    if (::access(folder.c_str(), W_OK | X_OK) != 0) {
        error = "cannot write in the folder " + folder + ": " + std::strerror(errno);
        return false;
    }
    destination = folder;
    return true;
}

}  // namespace transfer
