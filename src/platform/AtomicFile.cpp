#include "platform/AtomicFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <unistd.h>
#include <utility>

namespace platform {
namespace {

// Leaves errno as it was, for callers that name the reason in words of their own.
std::string Reason(const char* what) {
    const int reason = errno;
    std::string text = std::string(what) + ": " + std::strerror(reason);
    errno = reason;
    return text;
}

// Opens a new file under a fresh name from temporaryName; -1 (errno set) when none can be made.
int CreateNamed(const std::string& path, const PendingFile::NameMaker& temporaryName, std::string& tmpPath,
                mode_t mode) {
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        tmpPath = temporaryName(path);
        fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
        if (fd < 0 && errno != EEXIST) break;
    }
    return fd;
}

}  // namespace

std::string TemporaryNameBeside(const std::string& path) {
    static thread_local std::mt19937_64 random{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    const std::filesystem::path target(path);
    std::string suffix(10, '0');
    for (char& c : suffix) c = kDigits[random() % (sizeof kDigits - 1)];
    return (target.parent_path() / ("." + target.filename().string() + "." + suffix)).string();
}

std::optional<PendingFile> PendingFile::Create(const std::string& path, std::string& error, mode_t mode,
                                               NameMaker temporaryName) {
    const std::filesystem::path target(path);
    if (target.filename().empty()) {
        error = "not a file name";
        return std::nullopt;
    }
    const std::string folder = target.parent_path().empty() ? "." : target.parent_path().string();
    // An unnamed file is linked in through /proc: without it, it could never be.
    if (::access("/proc/self/fd", F_OK) == 0)
        if (const int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, mode); fd >= 0)
            return PendingFile(path, fd, {}, std::move(temporaryName));
    // A file system without unnamed files; any other reason shows again with a named one.
    std::string named;
    const int fd = CreateNamed(path, temporaryName, named, mode);
    if (fd < 0) {
        error = Reason("cannot create a temporary file");
        return std::nullopt;
    }
    return PendingFile(path, fd, std::move(named), std::move(temporaryName));
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : m_path(std::move(other.m_path)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_named(std::move(other.m_named)),
      m_temporaryName(std::move(other.m_temporaryName)) {
    other.m_named.clear();
}

PendingFile::~PendingFile() {
    if (m_fd >= 0) ::close(m_fd);
    if (!m_named.empty()) ::unlink(m_named.c_str());
}

bool PendingFile::Write(std::span<const std::uint8_t> bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(m_fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes = bytes.subspan(static_cast<std::size_t>(n));
    }
    return true;
}

bool PendingFile::LinkIn(std::string& error) {
    const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
    for (int attempt = 0; attempt < 100; ++attempt) {
        std::string name = m_temporaryName(m_path);
        if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
            m_named = std::move(name);
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = Reason("cannot write");
    return false;
}

bool PendingFile::Commit(std::string& error) {
    if (m_fd < 0) {
        error = "already put in place";
        return false;
    }
    if (::fsync(m_fd) != 0) {
        error = Reason("cannot write");
        return false;
    }
    // An unnamed file for a path nobody has yet goes straight there; else it is renamed over it
    // from a name of its own.
    bool placed = false;
    if (m_named.empty()) {
        const std::string self = "/proc/self/fd/" + std::to_string(m_fd);
        placed = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, m_path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        if (!placed && errno != EEXIST) {
            error = Reason("cannot write");
            return false;
        }
        if (!placed && !LinkIn(error)) return false;
    }
    const int fd = std::exchange(m_fd, -1);
    if (::close(fd) != 0) {
        const int reason = errno;
        if (placed) ::unlink(m_path.c_str());
        errno = reason;
        error = Reason("cannot write");
        return false;
    }
    if (!placed && ::rename(m_named.c_str(), m_path.c_str()) != 0) {
        error = Reason("cannot replace");
        return false;
    }
    m_named.clear();
    SyncFolderOf(m_path);
    return true;
}

bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error, mode_t mode) {
    std::optional<PendingFile> file = PendingFile::Create(path, error, mode);
    if (!file) return false;
    if (!file->Write(bytes)) {
        error = Reason("cannot write");
        return false;
    }
    return file->Commit(error);
}

int CreateTemporaryBeside(const std::string& path, std::string& tmpPath, std::string& error, mode_t mode) {
    const int fd = CreateNamed(path, TemporaryNameBeside, tmpPath, mode);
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
