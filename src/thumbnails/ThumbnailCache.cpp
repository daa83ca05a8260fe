#include "thumbnails/ThumbnailCache.h"

#include <sys/stat.h>

#include <cerrno>

#include "picobject/ImageError.h"

#include "thumbnails/MakeThumbnail.h"
#include "thumbnails/TaggedPng.h"

namespace thumbnails {
namespace {

const std::string kSoftware = "Kalidrome " KALIDROME_VERSION;
const std::string kFailFolder = "fail/kalidrome-" KALIDROME_VERSION;

// Makes the folder and those above it up to home, each 0700 (thumbnails show what a user keeps).
bool MakeFolders(const std::string& home, const std::string& folder) {
    for (std::size_t at = home.size(); at != std::string::npos; at = folder.find('/', at + 1)) {
        const std::string part = folder.substr(0, at);
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    }
    return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string FolderOf(const std::string& path) { return path.substr(0, path.rfind('/')); }

// Whether the tags are of the file as it is now.
bool Current(const Tags& tags, const FileStamp& stamp) {
    return TagValue(tags, "Thumb::URI") == stamp.uri && TagValue(tags, "Thumb::MTime") == std::to_string(stamp.mtime);
}

Tags TagsOf(const FileStamp& stamp) {
    return {{"Thumb::URI", stamp.uri},
            {"Thumb::MTime", std::to_string(stamp.mtime)},
            {"Thumb::Size", std::to_string(stamp.size)},
            {"Software", kSoftware}};
}

}  // namespace

FileStamp StampOf(const std::string& absolutePath) {
    struct stat st {};
    if (::stat(absolutePath.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return {};
    return {platform::ThumbnailUri(absolutePath), st.st_mtime, st.st_size};
}

ThumbnailCache::ThumbnailCache(platform::ThumbnailSize size, std::string home) : m_size(size), m_home(std::move(home)) {}

std::string ThumbnailCache::ThumbnailPath(const std::string& uri) const {
    return m_home + "/" + platform::ThumbnailFolderName(m_size) + "/" + platform::ThumbnailFileName(uri);
}

std::string ThumbnailCache::FailurePath(const std::string& uri) const {
    return m_home + "/" + kFailFolder + "/" + platform::ThumbnailFileName(uri);
}

std::optional<Thumbnail> ThumbnailCache::Lookup(const std::string& path, const FileStamp& stamp) const {
    std::string error;
    const int side = platform::ThumbnailPixels(m_size);
    if (auto stored = ReadTaggedPng(ThumbnailPath(stamp.uri), side, error); stored && Current(stored->tags, stamp))
        return Thumbnail{Thumbnail::From::Cache, std::move(stored->image), {}};
    if (auto failed = ReadTaggedPng(FailurePath(stamp.uri), side, error); failed && Current(failed->tags, stamp))
        return Thumbnail{Thumbnail::From::Failed, {}, path + ": could not be read, and is unchanged since"};
    return std::nullopt;
}

Thumbnail ThumbnailCache::Get(const std::string& path) const {
    const FileStamp stamp = StampOf(path);
    if (stamp.uri.empty()) return {Thumbnail::From::Failed, {}, path + ": not a file"};
    if (auto stored = Lookup(path, stamp)) return std::move(*stored);
    auto made = MakeThumbnail(path, platform::ThumbnailPixels(m_size));
    if (!made) {
        // Only a file that is there and unreadable as a picture is remembered as a failure: one
        // that could not be opened may be readable later.
        if (made.error.code != picobject::ImageErrc::NotFound && made.error.code != picobject::ImageErrc::Unreadable)
            StoreFailure(stamp);
        return {Thumbnail::From::Failed, {}, picobject::Describe(made.error)};
    }
    // A cache that cannot be written (a full disk, a read-only home) still gives the thumbnail.
    StoreMade(stamp, made->image, made->pictureWidth, made->pictureHeight);
    return {Thumbnail::From::Made, std::move(made->image), {}};
}

bool ThumbnailCache::StoreMade(const FileStamp& stamp, const picobject::Image& image, int width, int height) const {
    const std::string target = ThumbnailPath(stamp.uri);
    if (!MakeFolders(m_home, FolderOf(target))) return false;
    Tags tags = TagsOf(stamp);
    tags.emplace_back("Thumb::Image::Width", std::to_string(width));
    tags.emplace_back("Thumb::Image::Height", std::to_string(height));
    std::string error;
    return WriteTaggedPng(target, image, tags, error);
}

void ThumbnailCache::StoreFailure(const FileStamp& stamp) const {
    const std::string target = FailurePath(stamp.uri);
    if (!MakeFolders(m_home, FolderOf(target))) return;
    picobject::Image empty;
    empty.Allocate(1, 1, 32);
    std::string error;
    WriteTaggedPng(target, empty, TagsOf(stamp), error);
}

}  // namespace thumbnails
