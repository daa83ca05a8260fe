#pragma once
// The desktop's shared thumbnail cache for one size: a thumbnail found there is used while its
// Thumb::MTime is the file's; else one is made and stored, with the tags other programs read.
// A file that cannot be read gets an entry under fail/kalidrome-<version>/ and is not tried
// again while it is unchanged. Safe to use from several threads at once.
#include <sys/types.h>

#include <optional>
#include <string>

#include "picobject/Image.h"
#include "platform/ThumbnailPaths.h"

namespace thumbnails {

struct Thumbnail {
    enum class From { Cache, Made, Failed };
    From from = From::Failed;
    picobject::Image image;  // 32 bits; empty when Failed
    std::string reason;      // why there is none, when Failed
};

// What the cache knows a file by: its URI and, for the staleness check, its change time and size.
struct FileStamp {
    std::string uri;
    time_t mtime = 0;
    off_t size = 0;
};
// Empty uri when path does not name a file that can be looked at.
FileStamp StampOf(const std::string& absolutePath);

class ThumbnailCache {
public:
    explicit ThumbnailCache(platform::ThumbnailSize size, std::string home = platform::ThumbnailsHome());

    // The file's thumbnail as the file is now: from the cache, else made (and stored), else the
    // reason it cannot be. path is absolute.
    Thumbnail Get(const std::string& path) const;
    // What is stored of the file as it is now: its thumbnail, or its failure (Failed); nullopt
    // when nothing current is.
    std::optional<Thumbnail> Lookup(const std::string& path, const FileStamp& stamp) const;

    std::string ThumbnailPath(const std::string& uri) const;
    std::string FailurePath(const std::string& uri) const;
    platform::ThumbnailSize Size() const { return m_size; }

private:
    bool StoreMade(const FileStamp& stamp, const picobject::Image& image, int width, int height) const;
    void StoreFailure(const FileStamp& stamp) const;

    platform::ThumbnailSize m_size;
    std::string m_home;
};

}  // namespace thumbnails
