// build/kalidrome: hands the command line to the running instance without loading the GUI, and
// otherwise becomes the viewer (beside it, or installed) with the same arguments (same process, same id).
#include <cerrno>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "app/CommandLine.h"
#include "app/FolderLayout.h"
#include "app/InstanceHandOff.h"
#include "app/Launch.h"
#include "platform/ExecutablePath.h"
#include "platform/ProfileStore.h"
#include "platform/ReplaceProcess.h"
#include "platform/XdgPaths.h"

int main(int argc, char** argv) {
    // Never an inherited choice: the settings are always those of this file's own name.
    const std::string self = platform::RunningExecutablePath();
    if (self.empty()) {
        std::fprintf(stderr, "kalidrome: cannot find its own executable: %s\n", std::strerror(errno));
        return 1;
    }
    const std::string name = app::ProgramName(self);
    platform::ProfileStore profile(app::ProfilePath(name));
    app::PrepareFolders(profile, app::DefaultRootDir(platform::DataHome(), name));

    std::error_code ec;
    const std::string here = std::filesystem::current_path(ec).string();
    bool unanswered = false;
    if (app::HandOffUnderLock(profile, name, app::JoinCommandLine(argc, argv), here, &unanswered)) return 0;
    if (unanswered) ::setenv(app::kInstanceUnansweredVariable, "1", 1);

    const std::string viewer = app::ViewerOf(self);
    platform::ReplaceProcess(viewer, app::ViewerArguments(self, argc, argv));
    std::fprintf(stderr, "kalidrome: cannot start the viewer %s: %s\n", viewer.c_str(), std::strerror(errno));
    return 1;
}
