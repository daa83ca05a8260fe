#include "platform/ProfileStore.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <functional>
#include <optional>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/IniText.h"

namespace platform {
namespace {

class Fd {
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (m_fd >= 0) ::close(m_fd);
    }
    int get() const { return m_fd; }
    bool ok() const { return m_fd >= 0; }

private:
    int m_fd;
};

// The whole file; nullopt with errno set when it exists but cannot be read. A missing file is empty.
std::optional<std::string> ReadWhole(const std::string& path) {
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (!fd.ok()) {
        if (errno == ENOENT) return std::string();
        return std::nullopt;
    }
    std::string text;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n == 0) return text;
        if (n < 0) {
            if (errno == EINTR) continue;
            return std::nullopt;
        }
        text.append(buf, static_cast<size_t>(n));
    }
}

void Complain(const std::string& path, const std::string& what) {
    std::fprintf(stderr, "kalidrome: settings file %s: %s; not changed\n", path.c_str(), what.c_str());
}

// Read-modify-write under an exclusive lock on a companion lock file (the INI file itself is
// replaced by rename, so a lock on it would not be shared by the next writer).
bool Modify(const std::string& path, const std::function<bool(IniText&)>& change) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    const std::string lockPath = path + ".lock";
    Fd lock(::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (!lock.ok()) {
        Complain(path, std::string("cannot open the lock file: ") + std::strerror(errno));
        return false;
    }
    while (::flock(lock.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            Complain(path, std::string("cannot lock: ") + std::strerror(errno));
            return false;
        }
    }
    const std::optional<std::string> text = ReadWhole(path);
    if (!text) {
        Complain(path, std::string("cannot be read: ") + std::strerror(errno));
        return false;
    }
    IniText ini(*text);
    if (!change(ini)) return true;
    const std::string updated = ini.ToString();
    std::string error;
    if (ReplaceFileAtomically(path, std::span(reinterpret_cast<const std::uint8_t*>(updated.data()), updated.size()), error, 0600)) return true;
    Complain(path, error);
    return false;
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
    const std::optional<std::string> text = ReadWhole(m_path);
    if (!text) return defaultValue;
    return IniText(*text).Get(section, entry).value_or(defaultValue);
}

int ProfileStore::GetInt(const std::string& section, const std::string& entry, int defaultValue) const {
    const std::optional<std::string> text = ReadWhole(m_path);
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
