#pragma once
// String keys of the desktop's GSettings schemas, through GIO. A schema that is not installed is
// looked up first and reported, never opened: GSettings aborts the process on a missing schema.
#include <string>
#include <utility>
#include <vector>

namespace platform {

enum class SettingsWrite { SchemaMissing, Written, Failed };

// Sets the keys of schema that it has (keys it lacks are left out: older releases lack some),
// all at once, and waits until the settings backend has them. Failed, with error, when a key
// does not hold text or the backend refuses the change.
SettingsWrite WriteGSettingsStrings(const std::string& schema,
                                    const std::vector<std::pair<std::string, std::string>>& values,
                                    std::string& error);

// The file:// URI of an absolute path, with the characters a URI cannot hold escaped.
std::string FileUri(const std::string& absolutePath);

}  // namespace platform
