#include "platform/ProfileStore.h"

#include <charconv>
#include <cstdio>
#include <cstring>

#include "platform/IniText.h"
#include "platform/LockedFile.h"
#include "platform/RegularFile.h"

namespace platform {
namespace {

std::optional<int> ParseInt(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    int value = 0;
    const auto [end, err] = std::from_chars(s.data(), s.data() + s.size(), value);
    if (err != std::errc() || end != s.data() + s.size() || s.empty()) return std::nullopt;
    return value;
}

}  // namespace

ProfileStore::ProfileStore(std::string iniPath) : m_path(std::move(iniPath)) {}

bool ProfileStore::KeepInMemory(std::string text, const std::string& reason) const {
    ProblemHandler handler;
    {
        std::lock_guard lock(m_mutex);
        if (m_memory) return false;
        m_memory = std::move(text);
        m_problem = reason;
        handler = m_handler;
    }
    std::fprintf(stderr, "kalidrome: %s\n", reason.c_str());
    if (handler) handler(reason);
    return true;
}

std::string ProfileStore::Text() const {
    {
        std::lock_guard lock(m_mutex);
        if (m_memory) return *m_memory;
    }
    RegularFile file = RegularFile::Open(m_path, kMaxSettingsFileBytes);
    if (file.Problem() == FileProblem::Missing) return {};
    if (std::optional<std::string> text = file.ReadAll()) return *text;
    KeepInMemory({}, "The settings file " + m_path + " cannot be used (" + DescribeProblem(file) +
                         "): the program starts with the default settings and does not change the file.");
    std::lock_guard lock(m_mutex);
    return *m_memory;
}

bool ProfileStore::Modify(const std::function<bool(IniText&)>& change) {
    auto apply = [&](std::string& text) {
        IniText ini(text);
        if (!change(ini)) return false;
        text = ini.ToString();
        return true;
    };
    {
        std::lock_guard lock(m_mutex);
        if (m_memory) {
            apply(*m_memory);
            return false;
        }
    }
    std::string error;
    if (ModifyFileLocked(m_path, m_path + ".lock", apply, error, 0600)) return true;
    // What the file holds now, with the change: the rest of the run goes on from there.
    std::string text = RegularFile::Open(m_path, kMaxSettingsFileBytes).ReadAll().value_or(std::string());
    apply(text);
    if (!KeepInMemory(std::move(text), "Settings cannot be saved to " + m_path + " (" + error +
                                           "): changes are kept only until the program ends.")) {
        std::lock_guard lock(m_mutex);
        apply(*m_memory);
    }
    return false;
}

std::string ProfileStore::GetString(const std::string& section, const std::string& entry,
                                    const std::string& defaultValue) const {
    return IniText(Text()).Get(section, entry).value_or(defaultValue);
}

int ProfileStore::GetInt(const std::string& section, const std::string& entry, int defaultValue) const {
    const std::optional<std::string> value = IniText(Text()).Get(section, entry);
    if (!value) return defaultValue;
    return ParseInt(*value).value_or(defaultValue);
}

bool ProfileStore::WriteString(const std::string& section, const std::string& entry,
                               const std::string& value) {
    return Modify([&](IniText& ini) { return ini.Set(section, entry, value); });
}

bool ProfileStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileStore::RemoveEntry(const std::string& section, const std::string& entry) {
    return Modify([&](IniText& ini) { return ini.Remove(section, entry); });
}

bool ProfileStore::WriteEntries(const std::string& section, const Entries& entries) {
    return Modify([&](IniText& ini) {
        bool changed = false;
        for (const auto& [entry, value] : entries)
            changed |= value ? ini.Set(section, entry, *value) : ini.Remove(section, entry);
        return changed;
    });
}

std::string ProfileStore::Problem() const {
    std::lock_guard lock(m_mutex);
    return m_problem;
}

void ProfileStore::OnProblem(ProblemHandler handler) {
    std::string problem;
    {
        std::lock_guard lock(m_mutex);
        m_handler = handler;
        problem = m_problem;
    }
    if (!problem.empty() && handler) handler(problem);
}

}  // namespace platform
