#pragma once
// Shortcut files in the Shell Link Binary File Format, the ".lnk" files of Windows: the only way
// the program writes and reads shortcuts, so collections stay readable on both systems.
#include <string>

namespace platform {

struct ShortcutTarget {
    std::string path;      // the target as stored; empty when the file is not a readable shortcut
    std::string fileName;  // the last component of path
};

inline constexpr char kShortcutDescription[] = "Descriptor";

// Writes lnkPath as a shortcut to target (a path, stored as it is: bytes that are not UTF-8 are
// kept as lone surrogates) with the given description, replacing any file of that name
// atomically. An empty target gives a shortcut without a target. False, with the reason in *error
// (on stderr when error is null), when nothing was written: a description that is not UTF-8, a
// target longer than 32767 UTF-16 units, a missing or read-only folder.
bool CreateShortcut(const std::string& target, const std::string& lnkPath,
                    const std::string& description = kShortcutDescription, std::string* error = nullptr);

// The target of the shortcut file lnkPath, whether or not the target still exists: the local
// path of its LinkInfo, else its relative path taken from the folder of lnkPath. Two empty
// strings for anything that is not a well-formed shortcut of at most 1 MiB.
ShortcutTarget ResolveShortcut(const std::string& lnkPath);

}  // namespace platform
