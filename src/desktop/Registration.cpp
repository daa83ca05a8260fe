#include "desktop/Registration.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <span>
#include <string_view>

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
    if (old && *old == std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size())) return false;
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

// Earlier builds named the application entry and its icon after the program.
constexpr char kEarlierEntryId[] = "kalidrome.desktop";
constexpr char kEarlierIconName[] = "kalidrome";

std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 1);
    }
    return lines;
}

// Whether text is an application entry as this program wrote it under the earlier id: every line
// as the writer makes it, Exec starting a program of the executable's own name with the file, any
// MIME types. An entry the user wrote or changed differs somewhere.
bool WrittenByUsEarlier(std::string_view text, const std::string& executable) {
    platform::DesktopEntry earlier = ApplicationEntry(executable);
    earlier.icon = kEarlierIconName;
    earlier.keywords.clear();  // none then
    const std::string expected = platform::EntryText(earlier);
    const std::vector<std::string_view> want = Lines(expected), got = Lines(text);
    if (want.size() != got.size() || !text.ends_with('\n')) return false;
    const std::string name = std::filesystem::path(executable).filename().string();
    for (std::size_t i = 0; i < want.size(); ++i) {
        if (want[i].starts_with("MimeType=")) {
            if (!got[i].starts_with("MimeType=")) return false;
        } else if (want[i].starts_with("Exec=")) {
            std::string_view program = got[i];
            if (!program.starts_with("Exec=") || !program.ends_with(" %f")) return false;
            program.remove_suffix(3);
            if (program.ends_with('"')) program.remove_suffix(1);
            if (!program.ends_with("/" + name)) return false;
        } else if (want[i] != got[i]) {
            return false;
        }
    }
    return true;
}

// True when an entry left by an earlier build was taken away, with its icon.
bool RemoveEarlierApplicationEntry(const DesktopPlaces& places, const std::string& executable) {
    const std::string path = places.applicationsDir + "/" + kEarlierEntryId;
    const std::optional<std::string> text = platform::ReadWholeFile(path);
    if (!text || !WrittenByUsEarlier(*text, executable)) return false;
    std::error_code ec;
    std::filesystem::remove(places.iconsDir + "/" + kEarlierIconName + ".png", ec);
    return std::filesystem::remove(path, ec);
}

}  // namespace

platform::DesktopEntry ApplicationEntry(const std::string& executable) {
    platform::DesktopEntry application;
    application.name = res::IDS_APP_TITLE.text;
    application.genericName = "Image Viewer";
    application.executable = executable;
    application.icon = kApplicationIconName;
    application.categories = {"Graphics", "Viewer"};
    application.keywords = {"picture", "photo", "slide show", "collection", "wallpaper"};
    application.mimeTypes = RegisteredMimeTypes();
    return application;
}

void RegisterDocumentTypes(const DesktopPlaces& places, const std::string& executable, const IconPicture& icon,
                           const std::string& installedEntry, const DesktopPrograms& programs) {
    if (executable.empty()) {
        std::fprintf(stderr, "kalidrome: the program's own path is unknown; file types not registered\n");
        return;
    }
    bool changed = RemoveEarlierApplicationEntry(places, executable);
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
