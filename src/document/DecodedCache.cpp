/*
 * Keeps decoded pictures within a limit on their number and one on their bytes. Keep takes
 * ownership and removes entries from the front when a limit is passed; Take hands ownership back.
 * Both Take and Holds look up through Find, which checks the file on disk and may drop an entry.
 * m_bytes has to stay the sum of the entries' bytes, so it changes with every insertion and
 * removal.
 */
#include "document/DecodedCache.h"

#include <sys/stat.h>

#include <algorithm>

#include "picobject/Image.h"

namespace document {

std::size_t PictureBytes(PicHandle h) {
    const picobject::Image* picture = GetPicture(h);
    return picture ? picture->pixels.size() + picture->palette.size() * sizeof(picobject::Rgb) : 0;
}

std::optional<FileIdentity> FileIdentity::Of(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return FileIdentity{st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec * 1000000000LL + st.st_mtim.tv_nsec};
}

DecodedCache::DecodedCache(std::size_t maxPictures, std::size_t maxBytes)
    : m_maxPictures(maxPictures), m_maxBytes(maxBytes) {}

DecodedCache::~DecodedCache() {
    for (Entry& entry : m_entries) DeleteImageObject(entry.picture);
}

std::deque<DecodedCache::Entry>::iterator DecodedCache::Position(const std::string& path) {
    return std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.path == path; });
}

std::deque<DecodedCache::Entry>::iterator DecodedCache::Find(const std::string& path) {
    const auto found = Position(path);
    if (found == m_entries.end()) return found;
    // The file changed: what was kept is no longer its picture.
    if (FileIdentity::Of(path) != found->file) {
        // A file that is gone gives nullopt, which equals no stored identity, so its entry is
        // dropped as well.
        Drop(found);
        return m_entries.end();
    }
    return found;
}

void DecodedCache::Drop(std::deque<Entry>::iterator entry) {
    m_bytes -= entry->bytes;
    DeleteImageObject(entry->picture);
    m_entries.erase(entry);
}

PicHandle DecodedCache::Take(const std::string& path) {
    const auto found = Find(path);
    if (found == m_entries.end()) return nullptr;
    PicHandle picture = found->picture;
    m_bytes -= found->bytes;
    // Not Drop, which would delete the picture the caller is about to receive.
    m_entries.erase(found);
    return picture;
}

bool DecodedCache::Holds(const std::string& path) { return Find(path) != m_entries.end(); }

void DecodedCache::Keep(const std::string& path, const FileIdentity& file, PicHandle picture) {
    const std::size_t bytes = PictureBytes(picture);
    // Zero covers a null handle. A picture over the limit by itself would push out all the others
    // and then go too.
    if (bytes == 0 || bytes > m_maxBytes) {
        DeleteImageObject(picture);
        return;
    }
    // Position, not Find: the old entry is replaced whether or not it is stale.
    if (const auto same = Position(path); same != m_entries.end()) Drop(same);
    m_entries.push_back({path, file, picture, bytes});
    m_bytes += bytes;
    while (m_entries.size() > m_maxPictures || m_bytes > m_maxBytes) Drop(m_entries.begin());
}

}  // namespace document
