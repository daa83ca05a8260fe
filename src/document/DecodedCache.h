#pragma once
// Pictures decoded earlier and not shown now, kept so that going back to one (or on to the slide
// show's next) needs no decode. A file changed on disk since (another size, time or file) is
// decoded again. The cache owns what it keeps and hands it out, so no picture is held twice.
// Not locked: its owner serialises the calls.
#include <sys/types.h>

#include <cstddef>
#include <deque>
#include <optional>
#include <string>

#include "picobject/PicObject.h"

namespace document {

// The memory a picture's pixels and palette take; 0 for none.
std::size_t PictureBytes(PicHandle h);

// A file as it is on disk: what a kept picture is checked against before it is used.
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    long long modified = 0;  // ns
    bool operator==(const FileIdentity&) const = default;

    // Nullopt for a path that is no regular file.
    static std::optional<FileIdentity> Of(const std::string& path);
};

class DecodedCache {
public:
    explicit DecodedCache(std::size_t maxPictures = 2, std::size_t maxBytes = std::size_t{512} << 20);
    ~DecodedCache();
    DecodedCache(const DecodedCache&) = delete;
    DecodedCache& operator=(const DecodedCache&) = delete;

    // The picture kept for path as the file is now, handed over to the caller; null when there
    // is none.
    PicHandle Take(const std::string& path);
    // Whether Take(path) would give a picture.
    bool Holds(const std::string& path);
    // Takes picture over, decoded from path when the file was `file`. A picture above the byte
    // limit is deleted at once; the oldest go when the limits are passed.
    void Keep(const std::string& path, const FileIdentity& file, PicHandle picture);

private:
    struct Entry {
        std::string path;
        FileIdentity file;
        PicHandle picture;
        std::size_t bytes;
    };
    std::deque<Entry>::iterator Position(const std::string& path);
    // The entry for path, when it still matches the file; a stale one is dropped.
    std::deque<Entry>::iterator Find(const std::string& path);
    void Drop(std::deque<Entry>::iterator entry);

    std::size_t m_maxPictures, m_maxBytes, m_bytes = 0;
    std::deque<Entry> m_entries;  // oldest first
};

}  // namespace document
