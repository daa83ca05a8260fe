/*
 * Opens a path and only then judges what it got: the checks use fstat() on the open descriptor, so
 * they hold for the very file that is read later. A refused file comes back as an object without a
 * descriptor, carrying the kind of problem and an errno value, which DescribeProblem turns into
 * words. The size limit given to Open is kept in the object, because ReadAll applies it again.
 */
#include "platform/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {
namespace {

// Whole mebibytes are shortened, anything else is given exactly: 4194304 becomes "4 MiB", 1500000
// stays "1500000 bytes".
std::string SizeText(std::uint64_t bytes) {
    if (bytes >= (1u << 20) && bytes % (1u << 20) == 0) return std::to_string(bytes >> 20) + " MiB";
    return std::to_string(bytes) + " bytes";
}

}  // namespace

RegularFile RegularFile::Open(const std::string& path, std::uint64_t maxBytes) {
    RegularFile file;
    file.m_maxBytes = maxBytes;
    // O_NONBLOCK: opening a FIFO would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) {
        // Saved first, because the stat() below may overwrite errno.
        file.m_error = errno;
        struct stat st;
        if (file.m_error == ENOENT || file.m_error == ENOTDIR)
            file.m_problem = FileProblem::Missing;
        else if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
            file.m_problem = FileProblem::NotRegular;  // a socket cannot be opened at all
        else
            file.m_problem = FileProblem::Unreadable;
        return file;
    }
    struct stat st;
    if (::fstat(fd, &st) != 0) {
        file.m_error = errno;
        file.m_problem = FileProblem::Unreadable;
    } else if (!S_ISREG(st.st_mode)) {
        // fstat() succeeded here and left no errno to report, so a fitting one is chosen.
        file.m_error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
        file.m_problem = FileProblem::NotRegular;
    } else if (static_cast<std::uint64_t>(st.st_size) > maxBytes) {
        file.m_error = EFBIG;
        file.m_problem = FileProblem::TooLarge;
    }
    if (file.m_problem != FileProblem::None) {
        ::close(fd);
        return file;
    }
    // A regular file never blocks; reads are ordinary from here on.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    file.m_fd = fd;
    file.m_size = static_cast<std::uint64_t>(st.st_size);
    return file;
}

// The member defaults apply first, so m_fd is -1 and the assignment finds nothing to close.
RegularFile::RegularFile(RegularFile&& other) noexcept { *this = std::move(other); }

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
    if (this != &other) {
        if (m_fd >= 0) ::close(m_fd);
        m_fd = other.m_fd;
        m_problem = other.m_problem;
        m_error = other.m_error;
        m_size = other.m_size;
        m_maxBytes = other.m_maxBytes;
        // Only one object may close the descriptor.
        other.m_fd = -1;
    }
    return *this;
}

RegularFile::~RegularFile() {
    if (m_fd >= 0) ::close(m_fd);
}

int RegularFile::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

// Reads from the descriptor's current position, so a second call does not start over. The text
// never exceeds m_maxBytes, which keeps the subtraction below from wrapping: with a limit of 100
// and 80 bytes held, 20 more pass and 21 fail. A failure leaves the descriptor open, so ok() stays
// true and Problem() tells.
std::optional<std::string> RegularFile::ReadAll() {
    if (m_fd < 0) return std::nullopt;
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(m_fd, buf, sizeof buf);
        if (n == 0) return text;
        if (n < 0) {
            if (errno == EINTR) continue;
            m_error = errno;
            m_problem = FileProblem::Unreadable;
            return std::nullopt;
        }
        // The file may grow after it was measured: the limit holds for what is read.
        if (static_cast<std::uint64_t>(n) > m_maxBytes - text.size()) {
            m_error = EFBIG;
            m_problem = FileProblem::TooLarge;
            return std::nullopt;
        }
        text.append(buf, static_cast<std::size_t>(n));
    }
}

std::string DescribeProblem(const RegularFile& file) {
    switch (file.Problem()) {
        case FileProblem::None: return {};
        case FileProblem::Missing: return "not found";
        case FileProblem::NotRegular: return "not a regular file";
        case FileProblem::TooLarge: return "larger than " + SizeText(file.MaxBytes());
        case FileProblem::Unreadable: return std::strerror(file.Error());
    }
    return {};
}

}  // namespace platform
