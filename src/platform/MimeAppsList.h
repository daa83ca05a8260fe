#pragma once
// The [Default Applications] entries of a mimeapps.list, edited as lines: every line, group and
// comment we do not change stays byte for byte, however malformed the file is.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class MimeAppsList {
public:
    explicit MimeAppsList(std::string_view text = {});

    // The desktop file ids of the first entry for mimeType, in order of preference.
    std::vector<std::string> Defaults(std::string_view mimeType) const;
    // Puts desktopId first in every entry for mimeType (the others stay after it), or adds an
    // entry holding it alone. Returns false when it was already first everywhere.
    bool MakeDefault(std::string_view mimeType, std::string_view desktopId);
    // Takes desktopId out of every entry for mimeType; an entry left empty goes. Returns false
    // when no entry named it.
    bool RemoveDefault(std::string_view mimeType, std::string_view desktopId);

    std::string ToString() const;

private:
    struct Entry {
        std::size_t line;
        std::vector<std::string> ids;
        bool carriageReturn;
    };
    std::vector<Entry> EntriesFor(std::string_view mimeType) const;
    void Rewrite(const Entry& entry, std::string_view mimeType, const std::vector<std::string>& ids);

    std::vector<std::string> m_lines;  // without their '\n'
    bool m_finalNewline = true;
};

// Every mimeapps.list the desktop reads, in its order: in $XDG_CONFIG_HOME, each of
// $XDG_CONFIG_DIRS, then each folder of ApplicationFolders(), the files of the running desktops
// ($XDG_CURRENT_DESKTOP, lowercase: "gnome-mimeapps.list") before the plain mimeapps.list.
std::vector<std::string> MimeAppsListsInLookupOrder();

// Edits the file at path under a lock on lockPath and replaces it atomically when edit returns
// true. A file that exists but cannot be read is left alone. False, with error set, on failure.
bool EditMimeAppsList(const std::string& path, const std::string& lockPath,
                      const std::function<bool(MimeAppsList&)>& edit, std::string& error);

}  // namespace platform
