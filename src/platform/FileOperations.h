#pragma once
// Copying and moving whole files into a folder without ever replacing a file there or leaving a
// half-written one, and the free space of a file system.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace platform {

struct DiskSpace {
    std::uint64_t available = 0;  // bytes the caller may still write
    std::uint64_t total = 0;      // size of the file system
};
// The space of the file system that holds path. False, with the reason, when it cannot be queried.
bool QueryDiskSpace(const std::string& path, DiskSpace& space, std::string& error);

// The name a taken fileName gets as its number-th choice: "cat.jpg", 2 gives "cat (2).jpg";
// "README" gives "README (2)"; a leading dot starts no extension: ".profile (2)".
std::string NumberedName(const std::string& fileName, int number);

// Asked between blocks of a long copy; true stops the copy.
using CancelCheck = std::function<bool()>;
// Told after each block of a copy how many bytes of the file are copied so far.
using CopyProgress = std::function<void(std::uint64_t copied)>;
// A copy asks CancelCheck, and tells CopyProgress, after each block of at most this many bytes.
inline constexpr std::size_t kCopyBlockBytes = std::size_t{8} << 20;

enum class FileOpStatus { Done, Failed, Cancelled };
struct FileOpResult {
    FileOpStatus status = FileOpStatus::Failed;
    std::string destination;  // where the file arrived (Done)
    std::string error;        // why it did not (Failed)
};

// Copies the file source into folder as fileName, or, when that name is taken, as the first free
// NumberedName. The bytes go to a hidden temporary file in folder that takes its name only when
// whole, so a failure or a cancel leaves nothing behind; the copy keeps the source's permission
// bits (less the umask) and modification time. A source that changes size meanwhile fails.
FileOpResult CopyFileIntoFolder(const std::string& source, const std::string& folder,
                                const std::string& fileName, const CancelCheck& cancelled = {},
                                const CopyProgress& progress = {});

// Moves source into folder like CopyFileIntoFolder names it: a rename on the same file system;
// across file systems a copy as above, flushed to disk and checked for its size, and only then
// the source is removed. Whatever fails, the file is whole in exactly one of the two places.
FileOpResult MoveFileIntoFolder(const std::string& source, const std::string& folder,
                                const std::string& fileName, const CancelCheck& cancelled = {},
                                const CopyProgress& progress = {});

}  // namespace platform
