#pragma once
// Where the desktop's shared thumbnail cache keeps a file's thumbnail: one folder per size under
// $XDG_CACHE_HOME/thumbnails, each thumbnail named by the MD5 of the file's URI, so that file
// managers and viewers find each other's.
#include <string>

namespace platform {

// The cache's sizes: the longest side of a thumbnail in each folder.
enum class ThumbnailSize { Normal = 128, Large = 256, XLarge = 512, XXLarge = 1024 };

int ThumbnailPixels(ThumbnailSize size);
// "normal", "large", "x-large", "xx-large".
const char* ThumbnailFolderName(ThumbnailSize size);
// The smallest size whose thumbnails are at least `pixels` on their longest side (the largest
// when none is).
ThumbnailSize ThumbnailSizeFor(int pixels);

// $XDG_CACHE_HOME/thumbnails (else ~/.cache/thumbnails).
std::string ThumbnailsHome();

// The file's URI (file:// and the absolute path with RFC 3986 escaping, as GLib writes it);
// empty when path is not absolute.
std::string ThumbnailUri(const std::string& absolutePath);
// The lowercase hexadecimal MD5 of the URI, ".png": the thumbnail's file name.
std::string ThumbnailFileName(const std::string& uri);

}  // namespace platform
