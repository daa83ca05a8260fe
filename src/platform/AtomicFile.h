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

// Creates a new hidden file beside path (".name.<random>", so listings of shortcuts never show it)
// for writing, with mode & ~umask. Returns its descriptor and sets tmpPath; -1 with error on failure.
int CreateTemporaryBeside(const std::string& path, std::string& tmpPath, std::string& error,
                          mode_t mode = 0666);

// Flushes the folder that holds path, so a rename into it survives a crash. Failures are ignored:
// some file systems cannot flush folders.
void SyncFolderOf(const std::string& path);

}  // namespace platform
