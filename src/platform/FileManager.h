#pragma once
// Showing a folder in the desktop's file manager.
#include <string>

namespace platform {

// Asks the running file manager to show folder (org.freedesktop.FileManager1 ShowFolders on the
// session bus, when that name has an owner there); otherwise opens folder with the default
// handler for folders. Never starts a bus or a shell. False, with the reason in `error`, when
// neither took it.
bool ShowFolderInFileManager(const std::string& folder, std::string& error);
// Shows the file selected in its folder (ShowItems), else its folder as above.
bool ShowFileInFileManager(const std::string& file, std::string& error);

}  // namespace platform
