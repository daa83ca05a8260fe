#pragma once
// A temporary folder whose own path holds none of the scan's patterns (a random name could
// spell ".gif" and make every file inside match), and a recorder standing in for the viewer.
#include <algorithm>
#include <condition_variable>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "collections/ImagePatterns.h"
#include "slideshow/ScanWalk.h"
#include "support/TempFolder.h"

class ScanTree {
public:
    ScanTree() {
        while (HoldsAPattern(m_folder->path())) m_folder = std::make_unique<TempFolder>();
    }
    const std::string& path() const { return m_folder->path(); }
    std::string operator/(const std::string& name) const { return *m_folder / name; }
    void File(const std::string& name) const { std::ofstream(*m_folder / name) << "x"; }

private:
    static bool HoldsAPattern(const std::string& path) {
        return std::any_of(collections::g_imagePatterns.begin() + collections::kShortcutPattern,
                           collections::g_imagePatterns.end(),
                           [&](std::string_view p) { return collections::ContainsPattern(path, p); });
    }
    std::unique_ptr<TempFolder> m_folder = std::make_unique<TempFolder>();
};

// What the walk did, in order, with paths relative to the tree: "status:old.gif",
// "hand:old.gif/a.bmp in old.gif", "wait". Thread-safe, for workers too.
class Recorder {
public:
    explicit Recorder(std::string root) : m_root(std::move(root)) {}

    void Status(const std::string& text) { Add("status:" + Relative(text)); }
    void HandOff(const std::string& path, const std::string& folder) {
        Add("hand:" + Relative(path) + " in " + Relative(folder));
    }
    void Wait() { Add("wait"); }

    std::vector<std::string> Log() const {
        std::lock_guard lock(m_mutex);
        return m_log;
    }
    std::vector<std::string> HandOffs() const {
        std::vector<std::string> handOffs;
        for (const std::string& line : Log())
            if (line.rfind("hand:", 0) == 0) handOffs.push_back(line);
        return handOffs;
    }
    // Waits (up to two seconds) until count hand-offs were made.
    bool WaitForHandOffs(std::size_t count) {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, std::chrono::seconds(2), [&] { return m_handOffs >= count; });
    }

private:
    std::string Relative(const std::string& path) const {
        if (path == m_root) return ".";
        return path.rfind(m_root + "/", 0) == 0 ? path.substr(m_root.size() + 1) : path;
    }
    void Add(std::string line) {
        {
            std::lock_guard lock(m_mutex);
            if (line.rfind("hand:", 0) == 0) ++m_handOffs;
            m_log.push_back(std::move(line));
        }
        m_changed.notify_all();
    }

    std::string m_root;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_log;
    std::size_t m_handOffs = 0;
};
