#include "platform/FileOperations.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/AtomicFile.h"

namespace platform {
namespace {

constexpr int kMaxNumberedNames = 10000;
constexpr std::size_t kBufferBytes = std::size_t{1} << 20;

std::string Reason(const std::string& what, int err) { return what + ": " + std::strerror(err); }

std::string Join(const std::string& folder, const std::string& name) {
    return !folder.empty() && folder.back() == '/' ? folder + name : folder + "/" + name;
}

FileOpResult Failure(std::string error) { return {FileOpStatus::Failed, {}, std::move(error)}; }

// Gives from the name to unless a file already has it: 0, or the errno of the failure.
int PlaceWithoutReplacing(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    int err = errno;
    if (err != EINVAL && err != ENOSYS) return err;
    // A file system without that flag: a hard link never replaces either.
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return 0;
    }
    err = errno;
    if (err != EPERM && err != ENOTSUP && err != EOPNOTSUPP) return err;
    // Nor hard links (FAT): look, then rename.
    struct stat st;
    if (::lstat(to.c_str(), &st) == 0) return EEXIST;
    return ::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// Gives from the first free name of fileName, "fileName (2)", ... in folder.
int PlaceUnderFreeName(const std::string& from, const std::string& folder, const std::string& fileName,
                       std::string& placed) {
    for (int number = 1; number <= kMaxNumberedNames; ++number) {
        const std::string to = Join(folder, number == 1 ? fileName : NumberedName(fileName, number));
        const int err = PlaceWithoutReplacing(from, to);
        if (err == 0) {
            placed = to;
            return 0;
        }
        if (err != EEXIST) return err;
    }
    return EEXIST;
}

// Up to kCopyBlockBytes from in to out through buffer: the bytes moved, 0 at the end, -1 on error.
ssize_t ReadWriteBlock(int in, int out, std::vector<char>& buffer) {
    std::size_t moved = 0;
    while (moved < kCopyBlockBytes) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return -1;
        if (got == 0) break;
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(out, buffer.data() + done, static_cast<std::size_t>(got - done));
            if (put < 0 && errno == EINTR) continue;
            if (put < 0) return -1;
            done += put;
        }
        moved += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(moved);
}

// All of in into out, asking cancelled and telling progress between blocks. Empty error when whole.
FileOpStatus CopyBytes(int in, int out, std::uint64_t size, const CancelCheck& cancelled,
                       const CopyProgress& progress, std::string& error) {
    bool kernelCopy = true;
    std::vector<char> buffer;
    std::uint64_t copied = 0;
    for (;;) {
        if (cancelled && cancelled()) return FileOpStatus::Cancelled;
        ssize_t n;
        if (kernelCopy) {
            n = ::copy_file_range(in, nullptr, out, nullptr, kCopyBlockBytes, 0);
            if (n < 0 && copied == 0 &&
                (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == EPERM)) {
                kernelCopy = false;
                buffer.resize(kBufferBytes);
                continue;
            }
        } else {
            n = ReadWriteBlock(in, out, buffer);
        }
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            error = Reason("cannot copy", errno);
            return FileOpStatus::Failed;
        }
        if (n == 0) break;
        copied += static_cast<std::uint64_t>(n);
        if (progress) progress(copied);
    }
    if (copied != size) {
        error = "the file changed size while it was copied";
        return FileOpStatus::Failed;
    }
    return FileOpStatus::Done;
}

// The copy of both operations; durable: flushed and checked on disk before it takes its name.
FileOpResult CopyUnderFreeName(const std::string& source, const std::string& folder, const std::string& fileName,
                               const CancelCheck& cancelled, const CopyProgress& progress, bool durable) {
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0) return Failure(Reason("cannot read", errno));
    struct stat st;
    if (::fstat(in, &st) != 0) {
        const int err = errno;
        ::close(in);
        return Failure(Reason("cannot read", err));
    }
    if (!S_ISREG(st.st_mode)) {
        ::close(in);
        return Failure("not a regular file");
    }
    std::string tmp;
    std::string error;
    const int out = CreateTemporaryBeside(Join(folder, fileName), tmp, error, st.st_mode & 0777);
    if (out < 0) {
        ::close(in);
        return Failure(error);
    }
    FileOpStatus status = CopyBytes(in, out, static_cast<std::uint64_t>(st.st_size), cancelled, progress, error);
    if (status == FileOpStatus::Done) {
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        ::futimens(out, times);
        struct stat written;
        if (durable && ::fsync(out) != 0) {
            error = Reason("cannot write", errno);
            status = FileOpStatus::Failed;
        } else if (durable && (::fstat(out, &written) != 0 || written.st_size != st.st_size)) {
            error = "the copy does not have the size of its source";
            status = FileOpStatus::Failed;
        }
    }
    if (::close(out) != 0 && status == FileOpStatus::Done) {
        error = Reason("cannot write", errno);
        status = FileOpStatus::Failed;
    }
    ::close(in);
    FileOpResult result{status, {}, error};
    if (status == FileOpStatus::Done) {
        const int err = PlaceUnderFreeName(tmp, folder, fileName, result.destination);
        if (err == 0) {
            if (durable) SyncFolderOf(result.destination);
            return result;
        }
        result = Failure(Reason("cannot name the copy", err));
    }
    ::unlink(tmp.c_str());
    return result;
}

}  // namespace

bool QueryDiskSpace(const std::string& path, DiskSpace& space, std::string& error) {
    struct statvfs fs;
    if (::statvfs(path.c_str(), &fs) != 0) {
        error = Reason("cannot query the free space", errno);
        return false;
    }
    space.available = static_cast<std::uint64_t>(fs.f_bavail) * fs.f_frsize;
    space.total = static_cast<std::uint64_t>(fs.f_blocks) * fs.f_frsize;
    return true;
}

std::string NumberedName(const std::string& fileName, int number) {
    const std::size_t dot = fileName.rfind('.');
    const std::size_t stemEnd = dot == std::string::npos || dot == 0 ? fileName.size() : dot;
    return fileName.substr(0, stemEnd) + " (" + std::to_string(number) + ")" + fileName.substr(stemEnd);
}

FileOpResult CopyFileIntoFolder(const std::string& source, const std::string& folder, const std::string& fileName,
                                const CancelCheck& cancelled, const CopyProgress& progress) {
    return CopyUnderFreeName(source, folder, fileName, cancelled, progress, false);
}

FileOpResult MoveFileIntoFolder(const std::string& source, const std::string& folder, const std::string& fileName,
                                const CancelCheck& cancelled, const CopyProgress& progress) {
    FileOpResult result{FileOpStatus::Done, {}, {}};
    const int err = PlaceUnderFreeName(source, folder, fileName, result.destination);
    if (err == 0) {
        SyncFolderOf(result.destination);
        SyncFolderOf(source);
        return result;
    }
    if (err != EXDEV) return Failure(Reason("cannot move", err));
    result = CopyUnderFreeName(source, folder, fileName, cancelled, progress, true);
    if (result.status != FileOpStatus::Done) return result;
    if (::unlink(source.c_str()) != 0) {
        const int unlinkError = errno;
        ::unlink(result.destination.c_str());
        return Failure(Reason("cannot remove the source after copying it", unlinkError));
    }
    SyncFolderOf(source);
    return result;
}

}  // namespace platform
