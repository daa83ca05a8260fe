#include "platform/DialogFilter.h"

#include <cctype>

namespace platform {
namespace {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

std::vector<std::string_view> Split(std::string_view s, char sep) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(sep, start);
        parts.push_back(s.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        if (end == std::string_view::npos) return parts;
        start = end + 1;
    }
}

std::string FoldCase(std::string_view pattern) {
    std::string out;
    for (char c : pattern) {
        const unsigned char u = static_cast<unsigned char>(c);
        if (std::isalpha(u)) {
            out += '[';
            out += static_cast<char>(std::tolower(u));
            out += static_cast<char>(std::toupper(u));
            out += ']';
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::vector<FilterEntry> ParseDialogFilter(std::string_view filter) {
    const std::vector<std::string_view> fields = Split(filter, '|');
    std::vector<FilterEntry> entries;
    for (size_t i = 0; i + 1 < fields.size(); i += 2) {
        if (fields[i].empty() && fields[i + 1].empty()) break;
        FilterEntry entry;
        entry.description = std::string(fields[i]);
        for (std::string_view p : Split(fields[i + 1], ';'))
            if (!Trim(p).empty()) entry.patterns.emplace_back(Trim(p));
        entries.push_back(std::move(entry));
    }
    return entries;
}

std::string CaseInsensitiveWildcard(std::string_view filter, std::span<const PatternAlias> aliases) {
    std::string out;
    for (const FilterEntry& entry : ParseDialogFilter(filter)) {
        if (!out.empty()) out += '|';
        out += entry.description;
        out += '|';
        std::vector<std::string> patterns;
        for (const std::string& pattern : entry.patterns) {
            // Folded, "*.jpg" and "*.JPG" are the same text.
            const std::string folded = FoldCase(pattern);
            patterns.push_back(folded);
            for (const auto& [name, alias] : aliases)
                if (FoldCase(name) == folded) patterns.push_back(FoldCase(alias));
        }
        for (size_t i = 0; i < patterns.size(); ++i) {
            if (i) out += ';';
            out += patterns[i];
        }
    }
    return out;
}

}  // namespace platform
