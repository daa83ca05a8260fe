#include "platform/FileManager.h"

#include <gio/gio.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/DefaultHandler.h"

namespace platform {
namespace {

constexpr char kFileManagerName[] = "org.freedesktop.FileManager1";
constexpr char kFileManagerPath[] = "/org/freedesktop/FileManager1";
constexpr int kCallTimeoutMs = 3000;

// The session bus's address as the environment or the user's runtime folder gives it. Empty
// when there is none: GIO's own lookup would start a bus of its own on an X display.
std::string SessionBusAddress() {
    if (const char* address = std::getenv("DBUS_SESSION_BUS_ADDRESS"); address && *address) return address;
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    if (!runtime || !*runtime) return {};
    const std::string socket = std::string(runtime) + "/bus";
    if (::access(socket.c_str(), R_OK | W_OK) != 0) return {};
    gchar* escaped = g_dbus_address_escape_value(socket.c_str());
    std::string address = std::string("unix:path=") + escaped;
    g_free(escaped);
    return address;
}

GDBusConnection* ConnectToSessionBus() {
    const std::string address = SessionBusAddress();
    if (address.empty()) return nullptr;
    return g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

bool HasOwner(GDBusConnection* bus, const char* name) {
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner", g_variant_new("(s)", name),
                                                  G_VARIANT_TYPE("(b)"), G_DBUS_CALL_FLAGS_NONE, kCallTimeoutMs,
                                                  nullptr, nullptr);
    if (!reply) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned;
}

bool ShowOverBus(const std::string& uri) {
    GDBusConnection* bus = ConnectToSessionBus();
    if (!bus) return false;
    bool shown = false;
    if (HasOwner(bus, kFileManagerName)) {
        const gchar* uris[] = {uri.c_str(), nullptr};
        GVariant* reply = g_dbus_connection_call_sync(
            bus, kFileManagerName, kFileManagerPath, kFileManagerName, "ShowFolders", g_variant_new("(^ass)", uris, ""),
            nullptr, G_DBUS_CALL_FLAGS_NO_AUTO_START, kCallTimeoutMs, nullptr, nullptr);
        if (reply) {
            shown = true;
            g_variant_unref(reply);
        }
    }
    g_dbus_connection_close_sync(bus, nullptr, nullptr);
    g_object_unref(bus);
    return shown;
}

}  // namespace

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
    return ShowOverBus(folderUri) || OpenWithDefaultHandler(folderUri, error);
}

}  // namespace platform
