// The wallpaper through the desktop portal, on a private session bus with a fake portal that
// records what it is handed. This process sees no desktop settings at all (no GSettings schema,
// no display), so whatever shows the wallpaper is the portal.
#include <fcntl.h>
#include <gio/gio.h>
#include <gio/gunixfdlist.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>

#include "desktop/Wallpaper.h"
#include "picobject/ImageFile.h"
#include "platform/ProfileStore.h"
#include "support/FakeBusService.h"
#include "support/FileBytes.h"
#include "support/PictureFiles.h"
#include "support/TempFolder.h"

namespace {

namespace fs = std::filesystem;

constexpr char kPortalName[] = "org.freedesktop.portal.Desktop";
constexpr char kPortalPath[] = "/org/freedesktop/portal/desktop";
constexpr char kNoDesktop[] = "No desktop could be reached to show it.";
constexpr char kRefusal[] = "Wallpapers are not allowed here.";

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Before anything reads them: system folders without GSettings schemas, and one bus for the whole
// run (GIO keeps its first session bus connection for the life of the process).
class NoDesktopSettings : public testing::Environment {
public:
    void SetUp() override {
        const fs::path empty = fs::temp_directory_path() / "no-data-dirs";
        fs::create_directories(empty);
        setenv("XDG_DATA_DIRS", empty.c_str(), 1);
        unsetenv("GSETTINGS_SCHEMA_DIR");
        unsetenv("DISPLAY");
        s_bus.emplace();
        setenv("DBUS_SESSION_BUS_ADDRESS", s_bus->address().c_str(), 1);
        // Held for the run, and told not to end the process when the bus goes at its end.
        m_connection = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
        if (m_connection) g_dbus_connection_set_exit_on_close(m_connection, FALSE);
    }
    void TearDown() override {
        s_bus.reset();
        if (m_connection) g_object_unref(m_connection);
    }

    static inline std::optional<PrivateBus> s_bus;

private:
    GDBusConnection* m_connection = nullptr;
};
[[maybe_unused]] const testing::Environment* const g_noDesktopSettings = testing::AddGlobalTestEnvironment(new NoDesktopSettings);

// What the portal was handed by SetWallpaperFile.
struct PortalCall {
    std::string parentWindow;
    std::string options;  // the vardict as GVariant prints it
    std::string bytes;    // the whole file behind the descriptor
    int accessMode = -1;  // O_RDONLY, O_WRONLY or O_RDWR
};

enum class Portal {
    None,            // nobody owns the name and the bus cannot start it
    Wallpaper,       // a portal with the Wallpaper interface
    WithoutIt,       // a portal with other interfaces only
    Refusing,        // the Wallpaper interface answers with an error
    CannotStart,     // the bus knows the portal but its program fails to start
};

// org.freedesktop.portal.Desktop on the test's bus, answering as the portal does: a request
// handle once it has read the file, or a refusal.
class FakePortal {
public:
    FakePortal(const std::string& address, Portal kind)
        : m_refuse(kind == Portal::Refusing),
          m_service(address, kPortalName, kPortalPath,
                    kind == Portal::WithoutIt
                        ? "<node><interface name='org.freedesktop.portal.Settings'>"
                          "<method name='ReadAll'><arg type='as' direction='in'/>"
                          "<arg type='a{sa{sv}}' direction='out'/></method></interface></node>"
                        : "<node><interface name='org.freedesktop.portal.Wallpaper'>"
                          "<method name='SetWallpaperFile'><arg type='s' direction='in'/>"
                          "<arg type='h' direction='in'/><arg type='a{sv}' direction='in'/>"
                          "<arg type='o' direction='out'/></method></interface></node>",
                    [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
                        Answer(method, parameters, invocation);
                    }) {}
    bool owned() const { return m_service.owned(); }
    std::vector<PortalCall> calls() {
        std::lock_guard lock(m_mutex);
        return m_calls;
    }

private:
    void Answer(const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
        if (method != "SetWallpaperFile") {
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.DBus.Error.UnknownMethod", "no");
            return;
        }
        const gchar* parent = nullptr;
        gint32 index = -1;
        GVariant* options = nullptr;
        g_variant_get(parameters, "(&sh@a{sv})", &parent, &index, &options);
        PortalCall call;
        call.parentWindow = parent;
        gchar* printed = g_variant_print(options, FALSE);
        call.options = printed;
        g_free(printed);
        g_variant_unref(options);
        GUnixFDList* fds = g_dbus_message_get_unix_fd_list(g_dbus_method_invocation_get_message(invocation));
        const int fd = fds ? g_unix_fd_list_get(fds, index, nullptr) : -1;
        if (fd >= 0) {
            call.accessMode = fcntl(fd, F_GETFL) & O_ACCMODE;
            char chunk[4096];
            for (ssize_t got; (got = ::read(fd, chunk, sizeof chunk)) > 0;) call.bytes.append(chunk, got);
            ::close(fd);
        }
        {
            std::lock_guard lock(m_mutex);
            m_calls.push_back(std::move(call));
        }
        if (m_refuse)
            g_dbus_method_invocation_return_dbus_error(invocation, "org.freedesktop.portal.Error.NotAllowed", kRefusal);
        else
            g_dbus_method_invocation_return_value(
                invocation, g_variant_new("(o)", "/org/freedesktop/portal/desktop/request/1_1/kalidrome"));
    }

    const bool m_refuse;
    std::mutex m_mutex;
    std::vector<PortalCall> m_calls;
    FakeBusService m_service;  // last: its thread ends before what it records into goes
};

// The bus reads its service folders again, so that a service file written or removed counts.
void ReloadBus() {
    GDBusConnection* bus = g_bus_get_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    ASSERT_TRUE(bus);
    GVariant* reply = g_dbus_connection_call_sync(bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "ReloadConfig", nullptr, nullptr,
                                                  G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    ASSERT_TRUE(reply);
    g_variant_unref(reply);
    g_object_unref(bus);
}

class WallpaperPortalTest : public testing::Test {
protected:
    // An 8-bit GIF: its wallpaper file is a 24-bit BMP of its colours.
    std::string WriteGif() {
        m_picture = picobject::test::WriteStripedGif(m_folder / "stripes.gif");
        return m_folder / "stripes.gif";
    }

    // True when bytes are a 24-bit BMP with the GIF's colour at every pixel.
    testing::AssertionResult IsTheGifAsBmp(const std::string& bytes) {
        const auto decoded = picobject::LoadImageBytes(
            std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
        if (!decoded) return testing::AssertionFailure() << "not a picture";
        if (decoded->source != picobject::Format::Bmp || decoded->bits != 24)
            return testing::AssertionFailure() << "not a 24-bit BMP: " << decoded->bits << " bits";
        if (decoded->width != m_picture.width || decoded->height != m_picture.height)
            return testing::AssertionFailure() << decoded->width << " x " << decoded->height;
        for (int y = 0; y < m_picture.height; ++y)
            for (int x = 0; x < m_picture.width; ++x) {
                const picobject::Rgb want = m_picture.palette[m_picture.row(y)[x]];
                const std::uint8_t* bgr = decoded->row(y) + x * 3;
                if (bgr[2] != want.r || bgr[1] != want.g || bgr[0] != want.b)
                    return testing::AssertionFailure() << "pixel " << x << "," << y << " differs";
            }
        return testing::AssertionSuccess();
    }

    TempFolder m_folder;
    picobject::Image m_picture;
    platform::ProfileStore m_profile{m_folder / "Kalidrome.ini"};
};

TEST_F(WallpaperPortalTest, ElsewhereThePortalGetsTheWallpaperFileAndWithoutOneTheUsualMessage) {
    struct Case {
        const char* desktop;  // $XDG_CURRENT_DESKTOP
        const char* sessionType;
        Portal portal;
        bool handedOver;      // the portal got the file
        const char* error;    // what ApplyWallpaper says, empty when it succeeds
    };
    const Case cases[] = {
        {"sway", "wayland", Portal::Wallpaper, true, ""},
        {"", "wayland", Portal::Wallpaper, true, ""},
        {"LXQt", "x11", Portal::Wallpaper, true, ""},
        {"sway", "wayland", Portal::None, false, kNoDesktop},
        {"sway", "wayland", Portal::WithoutIt, false, kNoDesktop},
        {"sway", "wayland", Portal::CannotStart, false, kNoDesktop},
        {"sway", "wayland", Portal::Refusing, true, kRefusal},
        // The desktops set directly keep their own ways, none of which is reachable here.
        {"GNOME", "wayland", Portal::Wallpaper, false, kNoDesktop},
        {"ubuntu:GNOME", "wayland", Portal::Wallpaper, false, kNoDesktop},
        {"KDE", "wayland", Portal::Wallpaper, false, kNoDesktop},
        {"XFCE", "x11", Portal::Wallpaper, false, kNoDesktop},
        {"MATE", "x11", Portal::Wallpaper, false, kNoDesktop},
    };
    std::string error;
    const auto made = desktop::MakeWallpaperBitmap(WriteGif(), m_folder / "data/kalidrome/Wallpaper", error);
    ASSERT_TRUE(made) << error;
    const std::string serviceFile = Env("XDG_DATA_HOME") + "/dbus-1/services/org.freedesktop.portal.Desktop.service";
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.desktop) + " " + c.sessionType + " portal " + std::to_string(int(c.portal)));
        setenv("XDG_CURRENT_DESKTOP", c.desktop, 1);
        setenv("XDG_SESSION_TYPE", c.sessionType, 1);
        setenv("WAYLAND_DISPLAY", "wayland-0", 1);
        if (c.portal == Portal::CannotStart) {
            WriteFile(serviceFile, "[D-BUS Service]\nName=org.freedesktop.portal.Desktop\nExec=/bin/false\n");
            ReloadBus();
        }
        std::optional<FakePortal> portal;
        if (c.portal != Portal::None && c.portal != Portal::CannotStart) {
            portal.emplace(NoDesktopSettings::s_bus->address(), c.portal);
            ASSERT_TRUE(portal->owned());
        }

        testing::internal::CaptureStderr();
        error.clear();
        const bool applied = desktop::ApplyWallpaper(m_profile, *made, 0, error);
        EXPECT_EQ(testing::internal::GetCapturedStderr(), "") << "quietly";
        EXPECT_EQ(applied, std::string(c.error).empty());
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(m_profile.GetString("Desktop", "Wallpaper"), *made) << "recorded whatever shows it";

        if (portal) {
            const std::vector<PortalCall> calls = portal->calls();
            ASSERT_EQ(calls.size(), c.handedOver ? 1u : 0u);
            if (c.handedOver) {
                EXPECT_EQ(calls[0].bytes, ReadFile(*made)) << "the wallpaper file itself";
                EXPECT_TRUE(IsTheGifAsBmp(calls[0].bytes));
                EXPECT_EQ(calls[0].accessMode, O_RDONLY);
                EXPECT_EQ(calls[0].parentWindow, "");
                EXPECT_NE(calls[0].options.find("'show-preview': <false>"), std::string::npos) << calls[0].options;
                EXPECT_NE(calls[0].options.find("'set-on': <'background'>"), std::string::npos) << calls[0].options;
            }
        }
        if (c.portal == Portal::CannotStart) {
            fs::remove(serviceFile);
            ReloadBus();
        }
    }
}

}  // namespace
