#include "platform/ProfileStore.h"

#include <charconv>
#include <cstdio>
#include <functional>

#include "platform/IniText.h"
#include "platform/LockedFile.h"

namespace platform {
namespace {

void Complain(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "kalidrome: settings file %s: %s; not changed\n", path.c_str(), what.c_str());
}

bool Modify(const std::string& path, const std::function<bool(IniText&)>& change) {
    std::string error;
    const bool stored = ModifyFileLocked(
        path, path + ".lock",
        [&](std::string& text) {
            IniText ini(text);
            if (!change(ini)) return false;
            text = ini.ToString();
            return true;
        },
        error, 0600);
    if (!stored) Complain(path, error);
    return stored;
}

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

std::string ProfileStore::GetString(const std::string& section, const std::string& entry,
                                    const std::string& defaultValue) const {
    const std::optional<std::string> text = ReadWholeFile(m_path);
    if (!text) return defaultValue;
    return IniText(*text).Get(section, entry).value_or(defaultValue);
}

int ProfileStore::GetInt(const std::string& section, const std::string& entry, int defaultValue) const {
    const std::optional<std::string> text = ReadWholeFile(m_path);
    if (!text) return defaultValue;
    const std::optional<std::string> value = IniText(*text).Get(section, entry);
    if (!value) return defaultValue;
    return ParseInt(*value).value_or(defaultValue);
}

bool ProfileStore::WriteString(const std::string& section, const std::string& entry,
                               const std::string& value) {
    return Modify(m_path, [&](IniText& ini) { return ini.Set(section, entry, value); });
}

bool ProfileStore::WriteInt(const std::string& section, const std::string& entry, int value) {
    return WriteString(section, entry, std::to_string(value));
}

bool ProfileStore::RemoveEntry(const std::string& section, const std::string& entry) {
    return Modify(m_path, [&](IniText& ini) { return ini.Remove(section, entry); });
}

}  // namespace platform
