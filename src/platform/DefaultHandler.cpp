#include "platform/DefaultHandler.h"

#include <gio/gio.h>

#include <algorithm>
#include <memory>

#include "platform/OwnEnvironment.h"

namespace platform {

namespace {

struct ContextRelease {
    void operator()(GAppLaunchContext* context) const { g_object_unref(context); }
};
using LaunchContext = std::unique_ptr<GAppLaunchContext, ContextRelease>;

// The programs opened find the environment as the user left it.
LaunchContext ContextForPrograms() {
    LaunchContext context(g_app_launch_context_new());
    for (const std::string& name : VariablesForThisProcessOnly()) g_app_launch_context_unsetenv(context.get(), name.c_str());
    return context;
}

}  // namespace

bool OpenWithDefaultHandler(const std::string& uri, std::string& error) {
    if (uri.empty()) {
        error = "The link is empty.";
        return false;
    }
    GError* failure = nullptr;
    if (g_app_info_launch_default_for_uri(uri.c_str(), ContextForPrograms().get(), &failure)) return true;
    error = failure && failure->message ? failure->message : "No program opens this link.";
    if (failure) g_error_free(failure);
    return false;
}

namespace {

// Calls take on the default program for the type first, then on every other one, once each.
template <typename Take>
void ForEachProgram(const std::string& mimeType, Take take) {
    std::vector<std::string> ids;
    const auto add = [&](GAppInfo* info) {
        const char* id = g_app_info_get_id(info);
        if (!id || std::find(ids.begin(), ids.end(), id) != ids.end()) return;
        ids.emplace_back(id);
        take(info);
    };
    if (GAppInfo* info = g_app_info_get_default_for_type(mimeType.c_str(), FALSE)) {
        add(info);
        g_object_unref(info);
    }
    GList* all = g_app_info_get_all_for_type(mimeType.c_str());
    for (GList* item = all; item; item = item->next) add(G_APP_INFO(item->data));
    g_list_free_full(all, g_object_unref);
}

std::string ContentType(const std::string& path) {
    GFile* file = g_file_new_for_path(path.c_str());
    GFileInfo* info = g_file_query_info(file, G_FILE_ATTRIBUTE_STANDARD_CONTENT_TYPE, G_FILE_QUERY_INFO_NONE,
                                        nullptr, nullptr);
    std::string type;
    if (info) {
        if (const char* content = g_file_info_get_content_type(info)) type = content;
        g_object_unref(info);
    }
    g_object_unref(file);
    return type;
}

}  // namespace

std::vector<std::string> ProgramsFor(const std::string& mimeType) {
    std::vector<std::string> ids;
    ForEachProgram(mimeType, [&ids](GAppInfo* info) { ids.emplace_back(g_app_info_get_id(info)); });
    return ids;
}

std::vector<Program> ProgramsForFile(const std::string& path) {
    std::vector<Program> programs;
    const std::string type = ContentType(path);
    if (type.empty()) return programs;
    ForEachProgram(type, [&programs](GAppInfo* info) {
        const char* name = g_app_info_get_display_name(info);
        programs.push_back({g_app_info_get_id(info), name ? name : g_app_info_get_id(info)});
    });
    return programs;
}

bool OpenFileWith(const std::string& programId, const std::string& path, std::string& error) {
    GAppInfo* program = nullptr;
    GList* all = g_app_info_get_all();
    for (GList* item = all; item && !program; item = item->next) {
        const char* id = g_app_info_get_id(G_APP_INFO(item->data));
        if (id && programId == id) program = G_APP_INFO(g_object_ref(item->data));
    }
    g_list_free_full(all, g_object_unref);
    if (!program) {
        error = "the program is no longer installed";
        return false;
    }
    GFile* file = g_file_new_for_path(path.c_str());
    GList files{file, nullptr, nullptr};
    GError* failure = nullptr;
    const gboolean started = g_app_info_launch(program, &files, ContextForPrograms().get(), &failure);
    g_object_unref(file);
    g_object_unref(program);
    if (started) return true;
    error = failure && failure->message ? failure->message : "the program could not be started";
    if (failure) g_error_free(failure);
    return false;
}

}  // namespace platform
