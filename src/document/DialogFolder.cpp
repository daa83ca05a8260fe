#include "document/DialogFolder.h"

#include <filesystem>

namespace document {

namespace {

std::string g_lastFolder;

void RememberFolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    if (!folder.empty()) g_lastFolder = folder;
}

}  // namespace

std::string DialogStartFolder(const std::string& shownPath) {
    if (!shownPath.empty()) RememberFolderOf(shownPath);
    return g_lastFolder;
}

void RememberDialogChoice(const std::string& chosenPath) { RememberFolderOf(chosenPath); }

}  // namespace document
