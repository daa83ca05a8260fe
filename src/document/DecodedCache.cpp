#include "document/DecodedCache.h"

#include <sys/stat.h>

#include <algorithm>
#include <new>

#include "picobject/Image.h"

namespace document {
namespace {

std::size_t PictureBytes(PicHandle h) {
    const picobject::Image* picture = GetPicture(h);
    return picture ? picture->pixels.size() + picture->palette.size() * sizeof(picobject::Rgb) : 0;
}

// Short of memory the cache only stands aside: the file is decoded (or shown) as without it.
PicHandle CopyOrNothing(PicHandle h) {
    try {
        return CopyImageObject(h);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

}  // namespace

DecodedCache::DecodedCache(std::size_t maxPictures, std::size_t maxBytes)
    : m_maxPictures(maxPictures), m_maxBytes(maxBytes) {}

DecodedCache::~DecodedCache() {
    for (Entry& entry : m_entries) DeleteImageObject(entry.picture);
}

bool DecodedCache::Identify(const std::string& path, FileIdentity& file) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    file = {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
    return true;
}

PicHandle DecodedCache::Take(const std::string& path) {
    FileIdentity now;
    if (!Identify(path, now)) return nullptr;
    const auto found = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (found == m_entries.end()) return nullptr;
    if (!(found->file == now)) {
        // The file changed: what was kept is no longer its picture.
        m_bytes -= found->bytes;
        DeleteImageObject(found->picture);
        m_entries.erase(found);
        return nullptr;
    }
    // The most recently used goes last, so the oldest is dropped first.
    Entry entry = *found;
    m_entries.erase(found);
    m_entries.push_back(entry);
    return CopyOrNothing(entry.picture);
}

void DecodedCache::Keep(const std::string& path, PicHandle picture) {
    FileIdentity file;
    const std::size_t bytes = PictureBytes(picture);
    if (bytes == 0 || bytes > m_maxBytes || !Identify(path, file)) return;
    const auto same = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
    if (same != m_entries.end()) {
        m_bytes -= same->bytes;
        DeleteImageObject(same->picture);
        m_entries.erase(same);
    }
    PicHandle copy = CopyOrNothing(picture);
    if (!copy) return;
    m_entries.push_back({path, file, copy, bytes});
    m_bytes += bytes;
    while (m_entries.size() > m_maxPictures || m_bytes > m_maxBytes) DropOldest();
}

void DecodedCache::DropOldest() {
    m_bytes -= m_entries.front().bytes;
    DeleteImageObject(m_entries.front().picture);
    m_entries.pop_front();
}

}  // namespace document
