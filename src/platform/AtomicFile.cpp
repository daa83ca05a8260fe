#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>

namespace platform {
namespace {

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// A temporary name beside path: hidden, so folder listings of shortcuts never show it.
std::string TemporaryName(const std::filesystem::path& target) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    std::string suffix(10, '0');
    for (char& c : suffix) c = kDigits[random() % (sizeof kDigits - 1)];
    std::string name = ".";
    name += target.filename().string();
    name += '.';
    name += suffix;
    return (target.parent_path() / name).string();
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error, mode_t mode) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) {
        error = "not a file name";
        return false;
    }
    std::string tmp;
    const int fd = CreateTemporaryBeside(path, tmp, error, mode);
    if (fd < 0) return false;
    bool written = WriteAll(fd, bytes) && ::fsync(fd) == 0;
    if (!written) error = Reason("cannot write");
    if (::close(fd) != 0 && written) {
        written = false;
        error = Reason("cannot write");
    }
    if (!written) {
        ::unlink(tmp.c_str());
        return false;
    }
    if (::rename(tmp.c_str(), path.c_str()) != 0) {
        error = Reason("cannot replace");
        ::unlink(tmp.c_str());
        return false;
    }
    SyncFolderOf(path);
    return true;
}

int CreateTemporaryBeside(const std::string& path, std::string& tmpPath, std::string& error, mode_t mode) {
    const std::filesystem::path target(path);
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpPath = TemporaryName(target);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) error = Reason("cannot create a temporary file");
    return fd;
}

void SyncFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    const int dir = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
}

}  // namespace platform
