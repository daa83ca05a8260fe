#include "platform/FileManager.h"

#include <gio/gio.h>

#include "platform/DefaultHandler.h"
#include "platform/DesktopBus.h"

namespace platform {
namespace {

bool PathUri(const std::string& path, std::string& uri, std::string& error) {
    GError* failure = nullptr;
    gchar* made = g_filename_to_uri(path.c_str(), nullptr, &failure);
    if (!made) {
        error = failure && failure->message ? failure->message : "Not a path.";
        if (failure) g_error_free(failure);
        return false;
    }
    uri = made;
    g_free(made);
    return true;
}

}  // namespace

bool ShowFolderInFileManager(const std::string& folder, std::string& error) {
    std::string folderUri, busError;
    if (!PathUri(folder, folderUri, error)) return false;
    if (FileManagerShowFolder(folderUri, busError)) return true;
    return OpenWithDefaultHandler(folderUri, error);
}

bool ShowFileInFileManager(const std::string& file, std::string& error) {
    std::string fileUri, busError;
    if (!PathUri(file, fileUri, error)) return false;
    if (FileManagerShowItems(fileUri, busError)) return true;
    const std::string::size_type slash = file.find_last_of('/');
    return ShowFolderInFileManager(slash == 0 ? "/" : file.substr(0, slash), error);
}

}  // namespace platform
