#include "platform/MimeAppsList.h"

#include <algorithm>

#include "platform/DesktopEntry.h"
#include "platform/LockedFile.h"
#include "platform/XdgPaths.h"

namespace platform {
namespace {

constexpr std::string_view kDefaultsGroup = "[Default Applications]";

std::string_view TrimEnd(std::string_view s) {
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

std::string_view TrimStart(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    return s;
}

bool IsGroupHeader(std::string_view line) {
    line = TrimEnd(line);
    return !line.empty() && line.front() == '[' && line.back() == ']';
}

std::vector<std::string> SplitIds(std::string_view value) {
    std::vector<std::string> ids;
    while (!value.empty()) {
        const std::size_t end = value.find(';');
        const std::string_view id = TrimEnd(TrimStart(value.substr(0, end)));
        if (!id.empty()) ids.emplace_back(id);
        if (end == std::string_view::npos) break;
        value.remove_prefix(end + 1);
    }
    return ids;
}

}  // namespace

MimeAppsList::MimeAppsList(std::string_view text) {
    if (text.empty()) return;
    m_finalNewline = text.back() == '\n';
    if (m_finalNewline) text.remove_suffix(1);
    for (;;) {
        const std::size_t end = text.find('\n');
        m_lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
}

std::vector<MimeAppsList::Entry> MimeAppsList::EntriesFor(std::string_view mimeType) const {
    std::vector<Entry> entries;
    bool inDefaults = false;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const std::string_view line = m_lines[i];
        if (IsGroupHeader(line)) {
            inDefaults = TrimEnd(line) == kDefaultsGroup;
            continue;
        }
        const std::size_t equals = line.find('=');
        if (!inDefaults || equals == std::string_view::npos) continue;
        if (TrimEnd(TrimStart(line.substr(0, equals))) != mimeType) continue;
        entries.push_back({i, SplitIds(line.substr(equals + 1)), !line.empty() && line.back() == '\r'});
    }
    return entries;
}

void MimeAppsList::Rewrite(const Entry& entry, std::string_view mimeType, const std::vector<std::string>& ids) {
    std::string line(mimeType);
    line += '=';
    for (const std::string& id : ids) line += id + ";";
    if (entry.carriageReturn) line += '\r';
    m_lines[entry.line] = std::move(line);
}

std::vector<std::string> MimeAppsList::Defaults(std::string_view mimeType) const {
    const std::vector<Entry> entries = EntriesFor(mimeType);
    return entries.empty() ? std::vector<std::string>{} : entries.front().ids;
}

bool MimeAppsList::MakeDefault(std::string_view mimeType, std::string_view desktopId) {
    const std::vector<Entry> entries = EntriesFor(mimeType);
    bool changed = false;
    for (const Entry& entry : entries) {
        if (!entry.ids.empty() && entry.ids.front() == desktopId) continue;
        std::vector<std::string> ids{std::string(desktopId)};
        for (const std::string& id : entry.ids)
            if (id != desktopId) ids.push_back(id);
        Rewrite(entry, mimeType, ids);
        changed = true;
    }
    if (!entries.empty()) return changed;

    const std::string line = std::string(mimeType) + "=" + std::string(desktopId) + ";";
    const auto group = std::find_if(m_lines.begin(), m_lines.end(),
                                    [](const std::string& l) { return TrimEnd(l) == kDefaultsGroup; });
    if (group == m_lines.end()) {
        if (!m_lines.empty() && !TrimEnd(m_lines.back()).empty()) m_lines.emplace_back();
        m_lines.emplace_back(kDefaultsGroup);
        m_lines.push_back(line);
    } else {
        // After the group's last non-blank line, so a blank line before the next group stays.
        auto end = std::find_if(group + 1, m_lines.end(), [](const std::string& l) { return IsGroupHeader(l); });
        while (end != group + 1 && TrimEnd(*(end - 1)).empty()) --end;
        m_lines.insert(end, line);
    }
    m_finalNewline = true;
    return true;
}

bool MimeAppsList::RemoveDefault(std::string_view mimeType, std::string_view desktopId) {
    const std::vector<Entry> entries = EntriesFor(mimeType);
    bool changed = false;
    // From the last, so that removing a line keeps the earlier line numbers right.
    for (auto entry = entries.rbegin(); entry != entries.rend(); ++entry) {
        std::vector<std::string> ids = entry->ids;
        const auto removed = std::remove(ids.begin(), ids.end(), desktopId);
        if (removed == ids.end()) continue;
        ids.erase(removed, ids.end());
        changed = true;
        if (ids.empty())
            m_lines.erase(m_lines.begin() + static_cast<std::ptrdiff_t>(entry->line));
        else
            Rewrite(*entry, mimeType, ids);
    }
    return changed;
}

std::string MimeAppsList::ToString() const {
    std::string text;
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i];
        if (i + 1 < m_lines.size() || m_finalNewline) text += '\n';
    }
    return text;
}

std::vector<std::string> MimeAppsListsInLookupOrder() {
    std::vector<std::string> folders{ConfigHome()};
    for (const std::string& config : XdgSearchPath("XDG_CONFIG_DIRS", "/etc/xdg")) folders.push_back(config);
    for (const std::string& applications : ApplicationFolders()) folders.push_back(applications);

    const std::vector<std::string> desktops = CurrentDesktops();
    std::vector<std::string> lists;
    for (const std::string& folder : folders) {
        for (const std::string& desktop : desktops) lists.push_back(folder + "/" + desktop + "-mimeapps.list");
        lists.push_back(folder + "/mimeapps.list");
    }
    return lists;
}

bool EditMimeAppsList(const std::string& path, const std::string& lockPath,
                      const std::function<bool(MimeAppsList&)>& edit, std::string& error) {
    return ModifyFileLocked(
        path, lockPath,
        [&](std::string& text) {
            MimeAppsList list(text);
            if (!edit(list)) return false;
            text = list.ToString();
            return true;
        },
        error, 0644);
}

}  // namespace platform
