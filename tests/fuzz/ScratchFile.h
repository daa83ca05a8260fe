/*
 * Creates the file once through mkstemps and keeps its descriptor open; Hold replaces the contents
 * through it and returns the path, which stays the same until the destructor closes and unlinks
 * the file.
 */
#pragma once
// One temporary file per fuzz process, rewritten with each input, for readers that take a path.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>
#include <unistd.h>

#include "FuzzTarget.h"

class ScratchFile {
public:
    explicit ScratchFile(const char* suffix) {
        std::string pattern = (std::filesystem::temp_directory_path() / "kalidrome-fuzz.XXXXXX").string() + suffix;
        // mkstemps fills in the six X's in place, so m_path must be taken from pattern after this
        // call.
        m_fd = ::mkstemps(pattern.data(), static_cast<int>(std::char_traits<char>::length(suffix)));
        FUZZ_CHECK(m_fd >= 0);
        m_path = pattern;
    }
    ~ScratchFile() {
        ::close(m_fd);
        ::unlink(m_path.c_str());
    }
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    const std::string& path() const { return m_path; }
    // The file now holds exactly these bytes.
    const std::string& Hold(std::span<const std::uint8_t> bytes) {
        // Cut to nothing first, or a shorter input would keep the tail of a longer one.
        FUZZ_CHECK(::ftruncate(m_fd, 0) == 0);
        std::size_t done = 0;
        while (done < bytes.size()) {
            ssize_t n = ::pwrite(m_fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
            FUZZ_CHECK(n > 0);
            done += static_cast<std::size_t>(n);
        }
        return m_path;
    }

private:
    int m_fd = -1;
    std::string m_path;
};
