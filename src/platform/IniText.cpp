#include "platform/IniText.h"

#include <algorithm>
#include <cctype>

namespace platform {
namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

std::string_view Trim(std::string_view s) {
    const auto isSpace = [](char c) { return c == ' ' || c == '\t' || c == '\r'; };
    while (!s.empty() && isSpace(s.front())) s.remove_prefix(1);
    while (!s.empty() && isSpace(s.back())) s.remove_suffix(1);
    return s;
}

}  // namespace

IniText::IniText(std::string_view text) {
    std::string section;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        const bool last = end == std::string_view::npos;
        if (last) end = text.size();
        Line line;
        line.raw = std::string(text.substr(pos, end - pos));
        const std::string_view body = Trim(line.raw);
        if (body.size() >= 2 && body.front() == '[' && body.back() == ']') {
            section = std::string(Trim(body.substr(1, body.size() - 2)));
            line.isHeader = true;
        } else if (const size_t eq = line.raw.find('=');
                   eq != std::string::npos && !body.empty() && body.front() != ';' && body.front() != '#') {
            std::string_view key = Trim(std::string_view(line.raw).substr(0, eq));
            if (!key.empty()) {
                line.key = std::string(key);
                std::string_view value = std::string_view(line.raw).substr(eq + 1);
                if (!value.empty() && value.back() == '\r') value.remove_suffix(1);
                line.value = Unescape(value);
            }
        }
        line.section = section;
        m_lines.push_back(std::move(line));
        m_finalNewline = !last;
        pos = last ? end : end + 1;
    }
}

int IniText::Find(std::string_view section, std::string_view entry) const {
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.key && EqualsIgnoreCase(l.section, section) && EqualsIgnoreCase(*l.key, entry))
            return static_cast<int>(i);
    }
    return -1;
}

std::optional<std::string> IniText::Get(std::string_view section, std::string_view entry) const {
    const int i = Find(section, entry);
    if (i < 0) return std::nullopt;
    return m_lines[i].value;
}

bool IniText::Set(std::string_view section, std::string_view entry, std::string_view value) {
    Line line;
    line.key = std::string(entry);
    line.value = std::string(value);
    line.raw = std::string(entry) + "=" + Escape(value);

    if (const int i = Find(section, entry); i >= 0) {
        if (m_lines[i].value == value) return false;
        line.key = m_lines[i].key;
        line.section = m_lines[i].section;
        line.raw = *line.key + "=" + Escape(value);
        m_lines[i] = std::move(line);
        return true;
    }

    // After the last non-blank line of the first section of that name.
    int header = -1, insertAfter = -1;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        const Line& l = m_lines[i];
        if (l.isHeader && header >= 0) break;
        if (l.isHeader && EqualsIgnoreCase(l.section, section)) header = static_cast<int>(i);
        if (header >= 0 && !Trim(l.raw).empty()) insertAfter = static_cast<int>(i);
    }
    if (header >= 0) {
        line.section = m_lines[header].section;
        m_lines.insert(m_lines.begin() + insertAfter + 1, std::move(line));
        if (insertAfter + 1 == static_cast<int>(m_lines.size()) - 1) m_finalNewline = true;
        return true;
    }

    if (!m_lines.empty() && !Trim(m_lines.back().raw).empty()) m_lines.push_back(Line{});
    Line head;
    head.raw.append("[").append(section).append("]");
    head.section = std::string(section);
    head.isHeader = true;
    m_lines.push_back(std::move(head));
    line.section = std::string(section);
    m_lines.push_back(std::move(line));
    m_finalNewline = true;
    return true;
}

bool IniText::Remove(std::string_view section, std::string_view entry) {
    const int i = Find(section, entry);
    if (i < 0) return false;
    m_lines.erase(m_lines.begin() + i);
    return true;
}

std::string IniText::ToString() const {
    std::string out;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        out += m_lines[i].raw;
        if (i + 1 < m_lines.size() || m_finalNewline) out += '\n';
    }
    return out;
}

std::string IniText::Escape(std::string_view value) {
    std::string out;
    out.reserve(value.size());
    for (char c : value) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            default: out += c;
        }
    }
    return out;
}

std::string IniText::Unescape(std::string_view stored) {
    std::string out;
    out.reserve(stored.size());
    for (size_t i = 0; i < stored.size(); ++i) {
        if (stored[i] == '\\' && i + 1 < stored.size()) {
            const char next = stored[i + 1];
            if (next == '\\' || next == 'n' || next == 'r') {
                out += next == 'n' ? '\n' : next == 'r' ? '\r' : '\\';
                ++i;
                continue;
            }
        }
        out += stored[i];
    }
    return out;
}

}  // namespace platform
