#pragma once
// The freedesktop Trash: moving a file there (through GIO: the home Trash, or the Trash of the
// file's own volume), putting it back, and deleting a file for good.
#include <optional>
#include <string>

namespace platform {

// A file in the Trash: where it stood, and where the Trash keeps it and its record.
struct TrashedFile {
    std::string original;  // absolute
    std::string kept;      // in the Trash's files/
    std::string info;      // its .trashinfo in the Trash's info/
};

// Moves the file to the Trash. Nullopt, with the reason in `error`, when it stays where it is.
std::optional<TrashedFile> MoveToTrash(const std::string& path, std::string& error);

// Puts the trashed file back where it stood and drops its record. Refused, with the reason, when
// a file now stands there (nothing is replaced) or the Trash no longer holds it.
bool RestoreFromTrash(const TrashedFile& file, std::string& error);

// Removes the file itself, not through the Trash. False, with the reason, when it cannot.
bool DeleteForGood(const std::string& path, std::string& error);

}  // namespace platform
