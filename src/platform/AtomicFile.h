#pragma once
// Whole-file replacement that a crash can never leave half done.
#include <cstdint>
#include <span>
#include <string>
#include <sys/types.h>

namespace platform {

// Writes bytes to a hidden temporary file in the folder of path, flushes it to disk and renames it
// over path, so path holds either its old content or all of the new. The file gets mode & ~umask.
// On failure path is unchanged, no temporary file stays behind, and error says why.
bool ReplaceFileAtomically(const std::string& path, std::span<const std::uint8_t> bytes,
                           std::string& error, mode_t mode = 0666);

}  // namespace platform
