#include "platform/DesktopBus.h"

#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <sys/stat.h>

#include <cstdlib>
#include <string_view>

#include "platform/XdgPaths.h"

namespace platform {

namespace {

constexpr int kCallTimeoutMs = 3000;
constexpr char kXfconfName[] = "org.xfce.Xfconf";
constexpr char kXfconfPath[] = "/org/xfce/Xfconf";
constexpr char kPlasmaName[] = "org.kde.plasmashell";
constexpr char kFileManagerName[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
// The bus may first have to start the portal, which can take a while on a cold start.
constexpr int kPortalTimeoutMs = 25000;

// GIO would start a bus of its own (dbus-launch on X11) when none is named: only a bus the session
// already has is used.
bool SessionBusNamed() {
    const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS");
    if (address && *address) return true;
    const std::string runtime = RuntimeDir();
    struct stat info {};
    return !runtime.empty() && stat((runtime + "/bus").c_str(), &info) == 0 && S_ISSOCK(info.st_mode);
}

GDBusConnection* SessionBus(std::string& error) {
    if (!SessionBusNamed()) {
        error = "There is no session bus.";
        return nullptr;
    }
    GError* failure = nullptr;
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, &failure);
    if (!bus) {
        error = failure && failure->message ? failure->message : "The session bus cannot be reached.";
        if (failure) g_error_free(failure);
    }
    return bus;
}

// Calls a method (parameters is consumed when floating); the reply, or null with error.
GVariant* Call(const char* name, const char* path, const char* interface, const char* method, GVariant* parameters,
               const GVariantType* replyType, std::string& error) {
    GDBusConnection* bus = SessionBus(error);
    if (!bus) {
        if (parameters) g_variant_unref(g_variant_ref_sink(parameters));
        return nullptr;
    }
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_sync(bus, name, path, interface, method, parameters, replyType,
                                                  G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, &failure);
    if (!reply) {
        error = failure && failure->message ? failure->message : std::string(method) + " failed.";
        if (failure) g_error_free(failure);
    }
    g_object_unref(bus);
    return reply;
}

bool XfconfSet(const std::string& channel, const std::string& property, GVariant* value, std::string& error) {
    GVariant* reply = Call(kXfconfName, kXfconfPath, kXfconfName, "SetProperty",
                           g_variant_new("(ssv)", channel.c_str(), property.c_str(), value), nullptr, error);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace

bool SessionBusNameHasOwner(const std::string& name) {
    std::string error;
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "NameHasOwner",
                           g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"), error);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

std::optional<std::vector<std::string>> XfconfPropertyNames(const std::string& channel, const std::string& base,
                                                            std::string& error) {
    GVariant* reply = Call(kXfconfName, kXfconfPath, kXfconfName, "GetAllProperties",
                           g_variant_new("(ss)", channel.c_str(), base.c_str()), G_VARIANT_TYPE("(a{sv})"), error);
    if (!reply) return std::nullopt;
    std::vector<std::string> names;
    GVariantIter* entries = nullptr;
    g_variant_get(reply, "(a{sv})", &entries);
    const gchar* key = nullptr;
    GVariant* value = nullptr;
    while (g_variant_iter_loop(entries, "{&sv}", &key, &value)) names.emplace_back(key);
    g_variant_iter_free(entries);
    g_variant_unref(reply);
    return names;
}

bool XfconfSetString(const std::string& channel, const std::string& property, const std::string& value,
                     std::string& error) {
    return XfconfSet(channel, property, g_variant_new_string(value.c_str()), error);
}

bool XfconfSetInt(const std::string& channel, const std::string& property, int value, std::string& error) {
    return XfconfSet(channel, property, g_variant_new_int32(value), error);
}

bool PlasmaEvaluateScript(const std::string& script, std::string& error) {
    GVariant* reply = Call(kPlasmaName, "/PlasmaShell", "org.kde.PlasmaShell", "evaluateScript",
                           g_variant_new("(s)", script.c_str()), nullptr, error);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

namespace {

// ShowFolders or ShowItems: the URIs to show, and no start-up id.
bool FileManagerShow(const char* method, const std::string& uri, std::string& error) {
    if (!SessionBusNameHasOwner(kFileManagerName)) {
        error = "No file manager listens on the session bus.";
        return false;
    }
    const gchar* uris[] = {uri.c_str(), nullptr};
    GVariant* reply = Call(kFileManagerName, kFileManagerPath, kFileManagerName, method,
                           g_variant_new("(^ass)", uris, ""), nullptr, error);
    if (!reply) return false;
    g_variant_unref(reply);
    return true;
}

}  // namespace

bool FileManagerShowFolder(const std::string& uri, std::string& error) {
    return FileManagerShow("ShowFolders", uri, error);
}

bool FileManagerShowItems(const std::string& uri, std::string& error) {
    return FileManagerShow("ShowItems", uri, error);
}

namespace {

bool BusCanStart(const char* name) {
    std::string error;
    GVariant* reply = Call("org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus",
                           "ListActivatableNames", nullptr, G_VARIANT_TYPE("(as)"), error);
    if (!reply) return false;
    GVariantIter* names = nullptr;
    g_variant_get(reply, "(as)", &names);
    bool found = false;
    const gchar* each = nullptr;
    while (!found && g_variant_iter_next(names, "&s", &each)) found = std::string_view(each) == name;
    g_variant_iter_free(names);
    g_variant_unref(reply);
    return found;
}

// What a portal without the interface, or one that would not start, answers.
bool MeansNoPortal(const GError* failure) {
    static constexpr GDBusError kAbsent[] = {
        G_DBUS_ERROR_SERVICE_UNKNOWN,     G_DBUS_ERROR_NAME_HAS_NO_OWNER,   G_DBUS_ERROR_UNKNOWN_METHOD,
        G_DBUS_ERROR_UNKNOWN_INTERFACE,   G_DBUS_ERROR_UNKNOWN_OBJECT,      G_DBUS_ERROR_SPAWN_EXEC_FAILED,
        G_DBUS_ERROR_SPAWN_CHILD_EXITED,  G_DBUS_ERROR_SPAWN_CHILD_SIGNALED, G_DBUS_ERROR_SPAWN_FAILED,
        G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND};
    for (const GDBusError code : kAbsent)
        if (g_error_matches(failure, G_DBUS_ERROR, code)) return true;
    return false;
}

}  // namespace

PortalRequest PortalSetWallpaperFile(const std::string& path, std::string& error) {
    if (!SessionBusNameHasOwner(kPortalName) && !BusCanStart(kPortalName)) return PortalRequest::NoPortal;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = path + " cannot be read.";
        return PortalRequest::Failed;
    }
    GUnixFDList* fds = g_unix_fd_list_new_from_array(&fd, 1);  // owns fd from here on
    GDBusConnection* bus = SessionBus(error);
    if (!bus) {
        g_object_unref(fds);
        return PortalRequest::NoPortal;
    }
    GVariantBuilder options;
    g_variant_builder_init(&options, G_VARIANT_TYPE_VARDICT);
    g_variant_builder_add(&options, "{sv}", "show-preview", g_variant_new_boolean(FALSE));
    g_variant_builder_add(&options, "{sv}", "set-on", g_variant_new_string("background"));
    GError* failure = nullptr;
    GVariant* reply = g_dbus_connection_call_with_unix_fd_list_sync(
        bus, kPortalName, kPortalPath, "org.freedesktop.portal.Wallpaper", "SetWallpaperFile",
        g_variant_new("(sha{sv})", "", 0, &options), G_VARIANT_TYPE("(o)"), G_DBUS_CALL_FLAGS_NONE, kPortalTimeoutMs,
        fds, nullptr, nullptr, &failure);
    g_object_unref(fds);
    g_object_unref(bus);
    if (reply) {
        g_variant_unref(reply);
        return PortalRequest::Sent;
    }
    const bool absent = MeansNoPortal(failure);
    if (failure) g_dbus_error_strip_remote_error(failure);
    if (!absent) error = failure && failure->message ? failure->message : "The desktop portal refused the wallpaper.";
    if (failure) g_error_free(failure);
    return absent ? PortalRequest::NoPortal : PortalRequest::Failed;
}

}  // namespace platform
