#pragma once
// The files the document was asked to show, for Back and Forward: browser-like, never stored.
//
// Index 0 holds an empty entry until trimming removes it, so the first path is at index 1 and
// Back never goes below index 1. At most 256 entries: the add that makes 257 trims to 240.
#include <string>
#include <vector>

class CHistoryList {
public:
    void Add(const std::string& path);
    // The previous / next entry, moving to it; empty without moving when there is none.
    std::string Back();
    std::string Forward();
    // The file is gone: its entries leave, and Back and Forward pass where they stood (the
    // current entry becomes the one before it).
    void Forget(const std::string& path);
    // The file was renamed or moved: its entries name it where it is now.
    void Rename(const std::string& from, const std::string& to);
    bool CanGoBack() const { return m_nCurrent > 1; }
    bool CanGoForward() const {
        return !m_entries.empty() && m_nCurrent + 1 != static_cast<int>(m_entries.size());
    }

    const std::vector<std::string>& Entries() const { return m_entries; }
    int Current() const { return m_nCurrent; }

    static constexpr std::size_t kMaxEntries = 256;
    static constexpr std::size_t kTrimmedEntries = 240;

private:
    std::vector<std::string> m_entries;
    int m_nCurrent = 0;
};
