#pragma once
// The last few pictures the loader decoded, kept so that going back to one needs no second
// decode. A file changed on disk since (another size, time or file) is decoded again. Used by the
// loader's worker only.
#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <string>

#include "picobject/PicObject.h"

namespace document {

class DecodedCache {
public:
    explicit DecodedCache(std::size_t maxPictures = 3, std::size_t maxBytes = std::size_t{512} << 20);
    ~DecodedCache();
    DecodedCache(const DecodedCache&) = delete;
    DecodedCache& operator=(const DecodedCache&) = delete;

    // A copy of the picture kept for path as the file is now; null when there is none.
    PicHandle Take(const std::string& path);
    // Keeps a copy of picture, decoded from path just now; a picture above the byte limit is not
    // kept, and the oldest go when the limits are passed.
    void Keep(const std::string& path, PicHandle picture);

private:
    struct FileIdentity {
        dev_t device = 0;
        ino_t inode = 0;
        off_t size = 0;
        long long modified = 0;  // ns
        bool operator==(const FileIdentity&) const = default;
    };
    struct Entry {
        std::string path;
        FileIdentity file;
        PicHandle picture;
        std::size_t bytes;
    };
    static bool Identify(const std::string& path, FileIdentity& file);
    void DropOldest();

    std::size_t m_maxPictures, m_maxBytes, m_bytes = 0;
    std::deque<Entry> m_entries;  // oldest first
};

}  // namespace document
