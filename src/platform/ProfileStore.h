#pragma once
// The settings profile: sections of named string and integer entries in one INI file.
//
// Several processes use the file at once (a second start writes while the running instance
// writes), so every read goes to the file, and every write is a read-modify-write under an
// advisory lock that replaces the file atomically. Lines the parser does not understand are kept
// byte for byte. A file that exists but cannot be read is never replaced: writes then fail.
#include <string>

namespace platform {

class ProfileStore {
public:
    explicit ProfileStore(std::string iniPath);

    const std::string& Path() const { return m_path; }

    // Section and entry names compare without regard to ASCII case, as registry keys do.
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& defaultValue = {}) const;
    // The default also when the stored text is not a whole decimal integer.
    int GetInt(const std::string& section, const std::string& entry, int defaultValue) const;

    // False when nothing could be stored (the reason goes to stderr).
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& entry, int value);
    bool RemoveEntry(const std::string& section, const std::string& entry);

private:
    std::string m_path;
};

}  // namespace platform
