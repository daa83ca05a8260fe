#include "desktop/Registration.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>

#include "desktop/AssociationStore.h"
#include "desktop/FileTypeAssociations.h"
#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/LockedFile.h"
#include "platform/ProfileStore.h"
#include "resources/Strings.h"

namespace desktop {
namespace {

void WriteIfChanged(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> old = platform::ReadWholeFile(path);
    if (old && old->size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), old->begin())) return;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (!platform::ReplaceFileAtomically(path, bytes, error, 0644))
        std::fprintf(stderr, "kalidrome: %s: %s\n", path.c_str(), error.c_str());
}

}  // namespace

void RegisterDocumentTypes(const DesktopPlaces& places, const std::string& executable, const IconPicture& icon,
                           const platform::ProfileStore& profile) {
    if (executable.empty()) {
        std::fprintf(stderr, "kalidrome: the program's own path is unknown; file types not registered\n");
        return;
    }
    std::vector<std::pair<const DocumentType*, bool>> links;
    for (const DocumentType& type : RegisteredTypes()) {
        if (const std::vector<std::uint8_t> png = icon(type.iconIndex); !png.empty())
            WriteIfChanged(places.iconsDir + "/" + IconName(type) + ".png", png);

        platform::DesktopEntry entry;
        entry.name = type.description;
        entry.executable = executable;
        entry.icon = IconName(type);
        entry.mimeTypes.assign(type.mimeTypes.begin(), type.mimeTypes.end());
        entry.noDisplay = true;
        const std::string text = platform::EntryText(entry);
        WriteIfChanged(places.applicationsDir + "/" + DesktopFileId(type),
                       std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));

        if (profile.GetInt(res::kSectionTypes, type.profileName, kNeverDecided) != 0) links.emplace_back(&type, true);
    }
    if (!links.empty()) AssociationStore(places).Apply(links);
}

}  // namespace desktop
