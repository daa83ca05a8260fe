/*
 * Works out the folder, size and file name under which the shared cache holds a thumbnail, by
 * computation alone and without touching the cache.
 */
#include "platform/ThumbnailPaths.h"

#include <glib.h>

#include "platform/GSettingsStore.h"
#include "platform/XdgPaths.h"

namespace platform {

// The enumerators' values are the pixel counts themselves.
int ThumbnailPixels(ThumbnailSize size) { return static_cast<int>(size); }

const char* ThumbnailFolderName(ThumbnailSize size) {
    switch (size) {
        case ThumbnailSize::Normal: return "normal";
        case ThumbnailSize::Large: return "large";
        case ThumbnailSize::XLarge: return "x-large";
        case ThumbnailSize::XXLarge: return "xx-large";
    }
    // Reached only by a value that is none of the enumerators.
    return "normal";
}

ThumbnailSize ThumbnailSizeFor(int pixels) {
    // Must run in ascending order to find the smallest fit: 128 gives Normal, 129 Large, 513
    // XXLarge's smaller neighbour is passed over for XXLarge.
    for (ThumbnailSize size : {ThumbnailSize::Normal, ThumbnailSize::Large, ThumbnailSize::XLarge})
        if (pixels <= ThumbnailPixels(size)) return size;
    return ThumbnailSize::XXLarge;
}

std::string ThumbnailsHome() { return CacheHome() + "/thumbnails"; }

std::string ThumbnailUri(const std::string& absolutePath) {
    if (absolutePath.empty() || absolutePath[0] != '/') return {};
    return FileUri(absolutePath);
}

std::string ThumbnailFileName(const std::string& uri) {
    // The digest covers the exact bytes of the URI, so another escaping of the same path names
    // another file.
    gchar* digest = g_compute_checksum_for_data(G_CHECKSUM_MD5, reinterpret_cast<const guchar*>(uri.data()),
                                                uri.size());
    std::string name = std::string(digest) + ".png";
    g_free(digest);
    return name;
}

}  // namespace platform
