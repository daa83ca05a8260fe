#include "platform/DefaultHandler.h"

#include <gio/gio.h>

#include <algorithm>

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

std::vector<std::string> ProgramsFor(const std::string& mimeType) {
    std::vector<std::string> ids;
    const auto add = [&ids](GAppInfo* info) {
        const char* id = g_app_info_get_id(info);
        if (id && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.emplace_back(id);
    };
    if (GAppInfo* info = g_app_info_get_default_for_type(mimeType.c_str(), FALSE)) {
        add(info);
        g_object_unref(info);
    }
    GList* all = g_app_info_get_all_for_type(mimeType.c_str());
    for (GList* item = all; item; item = item->next) add(G_APP_INFO(item->data));
    g_list_free_full(all, g_object_unref);
    return ids;
}

}  // namespace platform
