#include "document/SafeSave.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

namespace document {
namespace {

// The process's umask without changing it (umask() itself would, for every thread).
mode_t CurrentUmask() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("Umask:", 0) == 0) return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8));
    return 022;
}

}  // namespace

bool SavePictureSafely(PicHandle h, const std::string& path, std::string& error) {
    const std::filesystem::path target(path);
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    const std::string extension = target.extension().string();
    // mkstemps keeps the extension after the random part, so the format stays the same.
    std::string tmp = folder + "/." + target.stem().string() + ".saving-XXXXXX" + extension;
    const int fd = ::mkstemps(tmp.data(), static_cast<int>(extension.size()));
    if (fd < 0) {
        error = std::string("cannot create a file in ") + folder + ": " + std::strerror(errno);
        return false;
    }
    ::close(fd);
    errno = 0;
    if (!Save(h, tmp.c_str(), -1)) {
        const int reason = errno;
        ::unlink(tmp.c_str());
        // A full disk or a failing device is the system's to name.
        error = reason != 0 ? std::strerror(reason) : "the picture could not be written in this format";
        return false;
    }
    if (const int written = ::open(tmp.c_str(), O_RDONLY | O_CLOEXEC); written >= 0) {
        const bool synced = ::fsync(written) == 0;
        ::close(written);
        if (!synced) {
            error = std::string("cannot write: ") + std::strerror(errno);
            ::unlink(tmp.c_str());
            return false;
        }
    }
    // The new file gets the old one's permissions rather than the temporary file's 0600.
    struct stat st;
    ::chmod(tmp.c_str(), ::stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0666 & ~CurrentUmask());
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        ::unlink(tmp.c_str());
        return false;
    }
    return true;
}

}  // namespace document
