#include "desktop/AssociationStore.h"

#include <algorithm>
#include <cstdio>

#include "platform/DefaultHandler.h"
#include "platform/DesktopEntry.h"
#include "platform/LockedFile.h"
#include "platform/MimeAppsList.h"

namespace desktop {
namespace {

platform::MimeAppsList ReadList(const std::string& path) {
    const std::optional<std::string> text = platform::ReadWholeFile(path);
    return platform::MimeAppsList(text ? *text : std::string());
}

}  // namespace

DesktopPrograms DesktopPrograms::OfTheDesktop() { return {platform::ProgramsFor, platform::IsInstalledEntry}; }

bool AssociationStore::Edit(const std::function<bool(platform::MimeAppsList&)>& edit) {
    std::string error;
    const bool stored = platform::EditMimeAppsList(m_places.mimeAppsList, m_places.mimeAppsLock, edit, error);
    if (!stored)
        std::fprintf(stderr, "kalidrome: %s: %s; file types not changed\n", m_places.mimeAppsList.c_str(),
                     error.c_str());
    return stored;
}

bool AssociationStore::Apply(const std::vector<std::pair<const DocumentType*, bool>>& changes) {
    return Edit([&](platform::MimeAppsList& list) {
        bool changed = false;
        for (const auto& [type, associate] : changes) {
            const std::string id = DesktopFileId(*type);
            for (const char* mime : type->mimeTypes) {
                if (associate) {
                    changed |= list.MakeDefault(mime, id);
                    continue;
                }
                changed |= list.RemoveDefault(mime, id);
                changed |= list.RemoveDefault(mime, kApplicationEntryId);
                changed |= KeepOthersDefault(list, mime);
            }
        }
        return changed;
    });
}

bool AssociationStore::KeepOthersDefaults() {
    return Edit([&](platform::MimeAppsList& list) {
        bool changed = false;
        for (const DocumentType& type : RegisteredTypes())
            for (const char* mime : type.mimeTypes) changed |= KeepOthersDefault(list, mime);
        return changed;
    });
}

bool AssociationStore::OpensWithUs(const DocumentType& type) const {
    const platform::MimeAppsList own = ReadList(m_places.mimeAppsList);
    return std::all_of(type.mimeTypes.begin(), type.mimeTypes.end(), [&](const char* mime) {
        const std::optional<std::string> id = DefaultFor(mime, own);
        return id && IsOurs(*id);
    });
}

// The desktop takes the defaults of all its lists in their order, each program only when it is
// installed.
std::optional<std::string> AssociationStore::DefaultFor(const std::string& mimeType,
                                                        const platform::MimeAppsList& own) const {
    std::vector<std::string> lists = m_places.mimeAppsLookup;
    if (std::find(lists.begin(), lists.end(), m_places.mimeAppsList) == lists.end())
        lists.insert(lists.begin(), m_places.mimeAppsList);
    for (const std::string& path : lists) {
        const std::vector<std::string> ids =
            path == m_places.mimeAppsList ? own.Defaults(mimeType) : ReadList(path).Defaults(mimeType);
        for (const std::string& id : ids)
            if (IsOurs(id) || m_programs.installed(id)) return id;
    }
    return std::nullopt;
}

// Without a default the desktop takes the programs listing the type, those of $XDG_DATA_HOME
// first: ours, ahead of every program installed for the whole system.
bool AssociationStore::KeepOthersDefault(platform::MimeAppsList& own, const std::string& mimeType) const {
    if (DefaultFor(mimeType, own)) return false;
    for (const std::string& id : m_programs.offeredFor(mimeType))
        if (!IsOurs(id)) return own.MakeDefault(mimeType, id);
    return false;
}

}  // namespace desktop
