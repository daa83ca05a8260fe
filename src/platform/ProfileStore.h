#pragma once
// The settings profile: sections of named string and integer entries in one INI file.
//
// Several processes use the file at once (a second start writes while the running instance
// writes), so every read goes to the file, and every write is a read-modify-write under an
// advisory lock that replaces the file atomically. Lines the parser does not understand are kept
// byte for byte.
//
// A settings file that cannot be used (not a regular file, larger than kMaxSettingsFileBytes,
// unreadable) is never replaced, and one that cannot be written (a read-only file, a read-only or
// full folder) is not retried: from then on the settings live in memory for the rest of the run,
// starting from the defaults or from what the file held, and the reason is told once.
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace platform {

class IniText;

class ProfileStore {
public:
    using ProblemHandler = std::function<void(const std::string& reason)>;

    explicit ProfileStore(std::string iniPath);

    const std::string& Path() const { return m_path; }

    // Section and entry names compare without regard to ASCII case, as registry keys do.
    std::string GetString(const std::string& section, const std::string& entry,
                          const std::string& defaultValue = {}) const;
    // The default also when the stored text is not a whole decimal integer.
    int GetInt(const std::string& section, const std::string& entry, int defaultValue) const;

    // False when nothing could be stored in the file (the value is then kept in memory).
    bool WriteString(const std::string& section, const std::string& entry, const std::string& value);
    bool WriteInt(const std::string& section, const std::string& entry, int value);
    bool RemoveEntry(const std::string& section, const std::string& entry);
    // Several entries of one section in one write (an entry without a value is removed): a list
    // stored entry by entry would replace the file once per entry.
    using Entries = std::vector<std::pair<std::string, std::optional<std::string>>>;
    bool WriteEntries(const std::string& section, const Entries& entries);

    // Why the settings are not saved, as a sentence; empty while they are.
    std::string Problem() const;
    // handler hears the reason once, when the settings first turn out not to be saved (at once
    // when that has already happened). It may be called on any thread that uses the profile.
    void OnProblem(ProblemHandler handler);

private:
    std::string Text() const;
    bool Modify(const std::function<bool(IniText&)>& change);
    // Moves the settings into memory with text and tells the reason; false when they already were.
    bool KeepInMemory(std::string text, const std::string& reason) const;

    std::string m_path;
    mutable std::mutex m_mutex;
    mutable std::optional<std::string> m_memory;
    mutable std::string m_problem;
    mutable ProblemHandler m_handler;
};

}  // namespace platform
