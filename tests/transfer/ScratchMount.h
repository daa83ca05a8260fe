#pragma once
// A tmpfs of the test's own, unmounted whatever happens. Only root can mount one.
#include <sys/mount.h>
#include <unistd.h>

#include <filesystem>
#include <string>

class ScratchMount {
public:
    enum Access { kWritable, kReadOnly };
    ScratchMount(const std::string& at, Access access) : m_at(at) {
        std::filesystem::create_directories(at);
        m_mounted = ::geteuid() == 0 &&
                    ::mount("tmpfs", at.c_str(), "tmpfs", access == kReadOnly ? MS_RDONLY : 0, "size=64m") == 0;
    }
    ~ScratchMount() {
        if (m_mounted) ::umount2(m_at.c_str(), MNT_DETACH);
    }
    ScratchMount(const ScratchMount&) = delete;
    ScratchMount& operator=(const ScratchMount&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_at;
    bool m_mounted = false;
};
