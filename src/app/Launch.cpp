#include "app/Launch.h"

#include <filesystem>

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

std::string ViewerBeside(const std::string& launcherPath) {
    return (std::filesystem::path(launcherPath).parent_path() / kViewerFileName).string();
}

std::vector<std::string> ViewerArguments(const std::string& launcherPath, int argc, const char* const* argv) {
    std::vector<std::string> arguments{launcherPath};
    for (int i = 1; i < argc; ++i) arguments.emplace_back(argv[i]);
    return arguments;
}

}  // namespace app
