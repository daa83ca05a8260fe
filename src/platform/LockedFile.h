#pragma once
// Whole-file reads, and read-modify-write of a file that other processes change too.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform {

// Settings-like files are far smaller than this; anything larger is no file of ours.
inline constexpr std::uint64_t kMaxSettingsFileBytes = 4u << 20;

// The whole file; a missing file reads as empty. nullopt (errno set) when it exists but cannot be
// read, is not a regular file or is larger than maxBytes, so that callers never mistake such a
// file for an empty one.
std::optional<std::string> ReadWholeFile(const std::string& path, std::uint64_t maxBytes = kMaxSettingsFileBytes);

// Reads path, lets change edit the text and, when change returns true, replaces the file
// atomically, all under an exclusive advisory lock on lockPath (the file itself is replaced by
// rename, so a lock on it would not be shared by the next writer). A symbolic link is followed and
// its target replaced; an existing file keeps its permission bits, a new one gets mode. A file
// that cannot be read, or whose permission bits do not let this process write it (a file made
// read-only in a writable folder), is never written. False with error set when nothing could be stored.
bool ModifyFileLocked(const std::string& path, const std::string& lockPath,
                      const std::function<bool(std::string&)>& change, std::string& error,
                      mode_t mode = 0644);

}  // namespace platform
