#include "document/HistoryList.h"

#include <algorithm>

void CHistoryList::Add(const std::string& path) {
    const auto current = static_cast<std::size_t>(m_nCurrent);
    if (!m_entries.empty() && m_nCurrent >= 0 && current < m_entries.size() && m_entries[current] == path)
        return;
    ++m_nCurrent;
    const auto index = static_cast<std::size_t>(m_nCurrent);
    if (index >= m_entries.size()) m_entries.resize(index + 1);
    m_entries[index] = path;
    m_entries.resize(index + 1);
    if (m_entries.size() > kMaxEntries) {
        const std::size_t drop = m_entries.size() - kTrimmedEntries;
        m_entries.erase(m_entries.begin(), m_entries.begin() + static_cast<std::ptrdiff_t>(drop));
        m_nCurrent -= static_cast<int>(drop);
    }
}

std::string CHistoryList::Back() {
    if (m_nCurrent - 1 < 0) return {};
    --m_nCurrent;
    return m_entries[static_cast<std::size_t>(m_nCurrent)];
}

std::string CHistoryList::Forward() {
    if (m_nCurrent + 1 >= static_cast<int>(m_entries.size())) return {};
    ++m_nCurrent;
    return m_entries[static_cast<std::size_t>(m_nCurrent)];
}

void CHistoryList::Forget(const std::string& path) {
    if (path.empty()) return;
    const auto drop = [this](std::size_t i) {
        m_entries.erase(m_entries.begin() + static_cast<std::ptrdiff_t>(i));
        if (static_cast<int>(i) <= m_nCurrent && m_nCurrent > 0) --m_nCurrent;
    };
    for (std::size_t i = m_entries.size(); i-- > 0;)
        if (m_entries[i] == path) drop(i);
    // A file between two showings of another leaves that one twice in a row: once is enough.
    for (std::size_t i = m_entries.size(); i-- > 1;)
        if (!m_entries[i].empty() && m_entries[i] == m_entries[i - 1]) drop(i);
    m_nCurrent = std::min(m_nCurrent, std::max(0, static_cast<int>(m_entries.size()) - 1));
}

void CHistoryList::Rename(const std::string& from, const std::string& to) {
    if (from.empty()) return;
    std::replace(m_entries.begin(), m_entries.end(), from, to);
}
