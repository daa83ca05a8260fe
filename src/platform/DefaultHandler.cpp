#include "platform/DefaultHandler.h"

#include <gio/gio.h>

namespace platform {

bool OpenWithDefaultHandler(const std::string& uri, std::string& error) {
    if (uri.empty()) {
        error = "The link is empty.";
        return false;
    }
    GError* failure = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), nullptr, &failure)) return true;
    error = failure && failure->message ? failure->message : "No program opens this link.";
    if (failure) g_error_free(failure);
    return false;
}

}  // namespace platform
