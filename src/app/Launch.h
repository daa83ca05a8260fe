#pragma once
// What the launcher needs to start the viewer, kept apart so that it can be tested.
#include <string>
#include <vector>

namespace app {

// The viewer's file name: the launcher starts the file of this name in its own folder.
inline constexpr const char* kViewerFileName = "kalidrome-viewer";
// Set by the launcher for the viewer when the running instance did not answer it: the viewer then
// opens its own window at once instead of asking the hung instance a second time.
inline constexpr const char* kInstanceUnansweredVariable = "KALIDROME_INSTANCE_UNANSWERED";

// The name the settings, the data folder and the instance lock go under: the program's base
// name, "kalidrome" when it has none.
std::string ProgramName(const std::string& programPath);
// $XDG_CONFIG_HOME/<programName>/Kalidrome.ini.
std::string ProfilePath(const std::string& programName);
// Installed, the viewer lives among the program's private files and the desktop files under the
// data folder; both relative to the launcher's folder ("../libexec/kalidrome", "../share").
extern const char* const kViewerFolderFromLauncher;
extern const char* const kDataFolderFromLauncher;
// The viewer beside the launcher when there is one (the build folder), else the installed one.
std::string ViewerOf(const std::string& launcherPath);
// The application entry installed with the launcher, when it is in one of the desktop's
// application folders (the menu lists it); empty otherwise.
std::string InstalledMenuEntry(const std::string& launcherPath);
// The viewer's arguments: the launcher's full path first (the viewer takes it as the program's own
// executable), then the launcher's own arguments as they came.
std::vector<std::string> ViewerArguments(const std::string& launcherPath, int argc, const char* const* argv);

}  // namespace app
