#include "app/Launch.h"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "desktop/DocumentTypes.h"
#include "platform/DesktopEntry.h"

#include "platform/ExecutablePath.h"
#include "platform/XdgPaths.h"
#include "resources/Strings.h"

namespace app {

std::string ProgramName(const std::string& programPath) {
    const std::string name = platform::BaseNameWithoutExtension(programPath);
    return name.empty() ? "kalidrome" : name;
}

std::string ProfilePath(const std::string& programName) {
    return platform::ConfigHome() + "/" + programName + "/" + res::kProfileFile;
}

const char* const kViewerFolderFromLauncher = KALIDROME_VIEWER_FROM_LAUNCHER;
const char* const kDataFolderFromLauncher = KALIDROME_DATA_FROM_LAUNCHER;

std::string ViewerOf(const std::string& launcherPath) {
    const std::filesystem::path folder = std::filesystem::path(launcherPath).parent_path();
    const std::filesystem::path beside = folder / kViewerFileName;
    if (::access(beside.c_str(), X_OK) == 0) return beside.string();
    return (folder / kViewerFolderFromLauncher / kViewerFileName).lexically_normal().string();
}

std::string InstalledMenuEntry(const std::string& launcherPath) {
    std::error_code ec;
    const std::filesystem::path folder =
        (std::filesystem::path(launcherPath).parent_path() / kDataFolderFromLauncher / "applications").lexically_normal();
    const std::filesystem::path entry = folder / desktop::kApplicationEntryId;
    if (!std::filesystem::is_regular_file(entry, ec)) return {};
    const std::vector<std::string> folders = platform::ApplicationFolders();
    const bool listed = std::any_of(folders.begin(), folders.end(), [&](const std::string& f) {
        std::error_code same;
        return std::filesystem::equivalent(f, folder, same);
    });
    return listed ? entry.string() : std::string();
}

std::vector<std::string> ViewerArguments(const std::string& launcherPath, int argc, const char* const* argv) {
    std::vector<std::string> arguments{launcherPath};
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace app
