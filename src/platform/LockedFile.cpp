#include "platform/LockedFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/RegularFile.h"

namespace platform {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

// The file a write must replace: the target of a symbolic link (a link into a dotfiles folder
// stays a link), else path itself.
std::string WriteTarget(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_symlink(path, ec)) return path;
    const std::filesystem::path target = std::filesystem::weakly_canonical(path, ec);
    return ec ? path : target.string();
}

// Whether the permission bits let this process write the file in place. The owner's own bits
// decide even for root: a file its owner made read-only is meant to stay as it is, though the
// folder would let a rename replace it.
bool MayWriteInPlace(const std::string& path, const struct stat& st) {
    if (st.st_uid == ::geteuid()) return (st.st_mode & S_IWUSR) != 0;
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) == 0;
}

}  // namespace

std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxBytes) {
    RegularFile file = RegularFile::Open(path, maxBytes);
    if (file.Problem() == FileProblem::Missing && file.Error() == ENOENT) return std::string();
    std::optional<std::string> text = file.ReadAll();
    if (!text) errno = file.Problem() == FileProblem::NotRegular ? EINVAL : file.Error();
    return text;
}

bool ModifyFileLocked(const std::string& path, const std::string& lockPath,
                      const std::function<bool(std::string&)>& change, std::string& error,
                      mode_t mode) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::filesystem::create_directories(std::filesystem::path(lockPath).parent_path(), ec);
    Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.ok()) {
        error = Reason("cannot open the lock file");
        return false;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            error = Reason("cannot lock");
            return false;
        }
    }
    const std::string target = WriteTarget(path);
    std::optional<std::string> text = ReadWholeFile(target);
    if (!text) {
        error = Reason("cannot be read");
        return false;
    }
    if (!change(*text)) return true;
    struct stat st;
    if (::stat(target.c_str(), &st) == 0) {
        if (!MayWriteInPlace(target, st)) {
            errno = EACCES;
            error = Reason("the file is read-only");
            return false;
        }
        mode = st.st_mode & 07777;
    }
    return ReplaceFileAtomically(
        target, std::span(reinterpret_cast<const std::uint8_t*>(text->data()), text->size()), error, mode);
}

}  // namespace platform
