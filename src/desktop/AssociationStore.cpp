#include "desktop/AssociationStore.h"

#include <cstdio>

#include "platform/LockedFile.h"
#include "platform/MimeAppsList.h"

namespace desktop {

bool AssociationStore::Apply(const std::vector<std::pair<const DocumentType*, bool>>& changes) {
    std::string error;
    const bool stored = platform::EditMimeAppsList(
        m_places.mimeAppsList, m_places.mimeAppsLock,
        [&](platform::MimeAppsList& list) {
            bool changed = false;
            for (const auto& [type, associate] : changes) {
                const std::string id = DesktopFileId(*type);
                for (const char* mime : type->mimeTypes)
                    changed |= associate ? list.MakeDefault(mime, id) : list.RemoveDefault(mime, id);
            }
            return changed;
        },
        error);
    if (!stored)
        std::fprintf(stderr, "kalidrome: %s: %s; file types not changed\n", m_places.mimeAppsList.c_str(),
                     error.c_str());
    return stored;
}

bool AssociationStore::PointsAtClass(const DocumentType& type) const {
    const std::optional<std::string> text = platform::ReadWholeFile(m_places.mimeAppsList);
    if (!text) return false;
    const platform::MimeAppsList list(*text);
    for (const char* mime : type.mimeTypes) {
        const std::vector<std::string> ids = list.Defaults(mime);
        if (ids.empty() || ids.front() != DesktopFileId(type)) return false;
    }
    return true;
}

}  // namespace desktop
