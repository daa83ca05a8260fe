#pragma once
// The one way bytes from outside are opened: only a regular file, never a pipe, device, socket or
// folder, up to a size limit, and without ever blocking in open() (a FIFO would wait for a writer).
#include <cstdint>
#include <limits>
#include <optional>
#include <string>

namespace platform {

enum class FileProblem {
    None,
    Missing,     // no such file (or a dangling link)
    NotRegular,  // a pipe, device, socket or folder
    TooLarge,    // larger than the caller's limit
    Unreadable,  // exists but cannot be opened or read (errno in RegularFile::Error)
};

inline constexpr std::uint64_t kNoSizeLimit = std::numeric_limits<std::uint64_t>::max();

// An open regular file, owned: closed when the object goes.
class RegularFile {
public:
    static RegularFile Open(const std::string& path, std::uint64_t maxBytes = kNoSizeLimit);

    RegularFile(RegularFile&& other) noexcept;
    RegularFile& operator=(RegularFile&& other) noexcept;
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;
    ~RegularFile();

    bool ok() const { return m_fd >= 0; }
    FileProblem Problem() const { return m_problem; }
    int Error() const { return m_error; }  // the errno behind the problem
    std::uint64_t Size() const { return m_size; }
    std::uint64_t MaxBytes() const { return m_maxBytes; }
    int Fd() const { return m_fd; }
    // Gives the descriptor up to the caller, who closes it.
    int Release();

    // The whole file; nullopt when it could not be read to its end.
    std::optional<std::string> ReadAll();

private:
    RegularFile() = default;
    int m_fd = -1;
    FileProblem m_problem = FileProblem::None;
    int m_error = 0;
    std::uint64_t m_size = 0;
    std::uint64_t m_maxBytes = kNoSizeLimit;
};

// What went wrong, in words, for messages: "not a regular file", "larger than 4 MiB", ...
std::string DescribeProblem(const RegularFile& file);

}  // namespace platform
