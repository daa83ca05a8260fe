#include "desktop/Registration.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>

#include "platform/AtomicFile.h"
#include "platform/DesktopEntry.h"
#include "platform/LockedFile.h"
#include "platform/ProgramStart.h"
#include "resources/Strings.h"

namespace desktop {
namespace {

// True when the file was (re)written.
bool WriteIfChanged(const std::string& path, std::span<const std::uint8_t> bytes) {
    const std::optional<std::string> old = platform::ReadWholeFile(path);
    if (old && old->size() == bytes.size() && std::equal(bytes.begin(), bytes.end(), old->begin())) return false;
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    std::string error;
    if (platform::ReplaceFileAtomically(path, bytes, error, 0644)) return true;
    std::fprintf(stderr, "kalidrome: %s: %s\n", path.c_str(), error.c_str());
    return false;
}

bool WriteTextIfChanged(const std::string& path, const std::string& text) {
    return WriteIfChanged(path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

void WriteIconIfChanged(const DesktopPlaces& places, const std::string& name, const std::vector<std::uint8_t>& png) {
    if (!png.empty()) WriteIfChanged(places.iconsDir + "/" + name + ".png", png);
}

}  // namespace

platform::DesktopEntry ApplicationEntry(const std::string& executable) {
    platform::DesktopEntry application;
    application.name = res::IDS_APP_TITLE.text;
    application.genericName = "Image Viewer";
    application.executable = executable;
    application.icon = kApplicationIconName;
    application.categories = {"Graphics", "Viewer"};
    application.mimeTypes = RegisteredMimeTypes();
    return application;
}

void RegisterDocumentTypes(const DesktopPlaces& places, const std::string& executable, const IconPicture& icon,
                           const std::string& installedEntry, const DesktopPrograms& programs) {
    if (executable.empty()) {
        std::fprintf(stderr, "kalidrome: the program's own path is unknown; file types not registered\n");
        return;
    }
    bool changed = false;
    for (const DocumentType& type : RegisteredTypes()) {
        WriteIconIfChanged(places, IconName(type), icon(type.iconIndex));

        platform::DesktopEntry entry;
        entry.name = type.description;
        entry.executable = executable;
        entry.icon = IconName(type);
        // No MIME types: a class listing them would be the desktop's fallback for a type the
        // user did not give us. A default names the class once the user ticks its type.
        entry.noDisplay = true;
        changed |= WriteTextIfChanged(places.applicationsDir + "/" + DesktopFileId(type), platform::EntryText(entry));
    }
    const std::string applicationEntry = places.applicationsDir + "/" + kApplicationEntryId;
    std::error_code ec;
    if (!installedEntry.empty()) {
        // Installed into this very folder (a prefix of ~/.local), the files are the installed ones.
        if (!std::filesystem::equivalent(applicationEntry, installedEntry, ec)) {
            changed |= std::filesystem::remove(applicationEntry, ec);
            std::filesystem::remove(places.iconsDir + "/" + kApplicationIconName + ".png", ec);
        }
    } else {
        WriteIconIfChanged(places, kApplicationIconName, icon(0));
        changed |= WriteTextIfChanged(applicationEntry, platform::EntryText(ApplicationEntry(executable)));
    }
    // File managers and GIO find the programs of a MIME type through the folder's mimeinfo.cache,
    // which covers every entry there (other programs' too): the desktop's own tool rebuilds it.
    // Without the tool the entries are still there for desktops that read them directly.
    if (changed || !std::filesystem::exists(places.applicationsDir + "/mimeinfo.cache"))
        platform::RunProgram("update-desktop-database", {"-q", places.applicationsDir}, std::chrono::seconds(5));
    AssociationStore(places, programs).KeepOthersDefaults();
}

}  // namespace desktop
