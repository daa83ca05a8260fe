#include "platform/FileManager.h"

#include <gio/gio.h>

#include "platform/DefaultHandler.h"
#include "platform/DesktopBus.h"

namespace platform {

bool ShowFolderInFileManager(const std::string& folder, std::string& error) {
    GError* failure = nullptr;
    gchar* uri = g_filename_to_uri(folder.c_str(), nullptr, &failure);
    if (!uri) {
        error = failure && failure->message ? failure->message : "Not a folder path.";
        if (failure) g_error_free(failure);
        return false;
    }
    const std::string folderUri = uri;
    g_free(uri);
    std::string busError;
    if (FileManagerShowFolder(folderUri, busError)) return true;
    return OpenWithDefaultHandler(folderUri, error);
}

}  // namespace platform
