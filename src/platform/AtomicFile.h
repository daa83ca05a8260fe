#pragma once
// Whole-file replacement that a crash can never leave half done.
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>

namespace platform {

// A hidden name beside path for its temporary file (".name.<random>", so listings of shortcuts
// never show it); each call gives another.
std::string TemporaryNameBeside(const std::string& path);

// The new content of a file, written in the folder of its final path and put in its place at the
// end. Where the folder's file system allows it the file has no name until then (O_TMPFILE), so
// a process killed while writing leaves nothing behind; elsewhere it is a hidden file named by
// temporaryName, removed on every failure.
class PendingFile {
public:
    using NameMaker = std::function<std::string(const std::string& path)>;

    // A new, empty file with mode & ~umask; nullopt with error (and errno) set when none can be made.
    static std::optional<PendingFile> Create(const std::string& path, std::string& error, mode_t mode = 0666,
                                             NameMaker temporaryName = TemporaryNameBeside);
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&&) = delete;
    // Drops the file unless it was put in place.
    ~PendingFile();

    int fd() const { return m_fd; }
    // Appends bytes; false with errno set on failure.
    bool Write(std::span<const std::uint8_t> bytes);
    // Flushes the file to disk and renames it over path (path holds either its old content or all
    // of the new). False with error (and errno) set on failure, path then unchanged.
    bool Commit(std::string& error);

private:
    PendingFile(std::string path, int fd, std::string named, NameMaker temporaryName)
        : m_path(std::move(path)), m_fd(fd), m_named(std::move(named)), m_temporaryName(std::move(temporaryName)) {}
    // Gives the unnamed file a temporary name beside path; false with error set on failure.
    bool LinkIn(std::string& error);

    std::string m_path;
    int m_fd;
    std::string m_named;  // the temporary name, empty while the file has none
    NameMaker m_temporaryName;
};

// Writes bytes as a PendingFile and puts it in place of path. The file gets mode & ~umask. On
// failure path is unchanged, no temporary file stays behind, and error says why.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error, mode_t mode = 0666);

// Creates a new hidden file beside path (TemporaryNameBeside) for writing, with mode & ~umask.
// Returns its descriptor and sets tmpPath; -1 with error on failure.
int CreateTemporaryBeside(const std::string& path, std::string& tmpPath, std::string& error,
                          mode_t mode = 0666);

// Flushes the folder that holds path, so a rename into it survives a crash. Failures are ignored:
// some file systems cannot flush folders.
void SyncFolderOf(const std::string& path);

}  // namespace platform
