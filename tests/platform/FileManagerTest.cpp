// A folder goes to the running file manager over a private session bus when one owns
// org.freedesktop.FileManager1, else to the default handler for folders (the test's own recorder,
// in the fresh XDG folders of tests/isolated).
#include "platform/FileManager.h"

#include <gio/gio.h>
#include <gtest/gtest.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/RecordingHandler.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A bus of the test's own: dbus-daemon with the session configuration, ended afterwards.
class PrivateBus {
public:
    PrivateBus() {
        const std::string command = "dbus-daemon --session --fork --print-address=1 --print-pid=1 --address=unix:dir=" +
                                    Env("TMPDIR");
        FILE* out = ::popen(command.c_str(), "r");
        if (!out) return;
        char line[512];
        if (std::fgets(line, sizeof line, out)) m_address = std::string(line, std::strlen(line) - 1);
        if (std::fgets(line, sizeof line, out)) m_pid = std::atoi(line);
        ::pclose(out);
    }
    ~PrivateBus() {
        if (m_pid > 0) ::kill(m_pid, SIGTERM);
    }
    const std::string& address() const { return m_address; }

private:
    std::string m_address;
    int m_pid = 0;
};

// Owns org.freedesktop.FileManager1 on the bus and records the folders ShowFolders is given, and
// the files ShowItems is.
class FakeFileManager {
public:
    explicit FakeFileManager(const std::string& address) {
        std::promise<bool> ready;
        std::future<bool> owned = ready.get_future();
        m_thread = std::thread([this, address, &ready] { Run(address, ready); });
        m_owned = owned.get();
    }
    ~FakeFileManager() {
        if (m_loop) g_main_context_invoke(m_context, [](gpointer loop) -> gboolean {
                g_main_loop_quit(static_cast<GMainLoop*>(loop));
                return G_SOURCE_REMOVE;
            }, m_loop);
        m_thread.join();
    }
    bool owned() const { return m_owned; }
    std::vector<std::string> shown() {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }
    std::vector<std::string> items() {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

private:
    static void OnCall(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar* method,
                       GVariant* parameters, GDBusMethodInvocation* invocation, gpointer self) {
        auto* manager = static_cast<FakeFileManager*>(self);
        const std::string name = method;
        if (name == "ShowFolders" || name == "ShowItems") {
            GVariantIter* uris = nullptr;
            const gchar* startup = nullptr;
            g_variant_get(parameters, "(as&s)", &uris, &startup);
            const gchar* uri = nullptr;
            std::lock_guard lock(manager->m_mutex);
            auto& list = name == "ShowItems" ? manager->m_items : manager->m_shown;
            while (g_variant_iter_next(uris, "&s", &uri)) list.push_back(uri);
            g_variant_iter_free(uris);
        }
        g_dbus_method_invocation_return_value(invocation, nullptr);
    }

    void Run(const std::string& address, std::promise<bool>& ready) {
        m_context = g_main_context_new();
        g_main_context_push_thread_default(m_context);
        GDBusConnection* bus = g_dbus_connection_new_for_address_sync(
            address.c_str(),
            static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                              G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
            nullptr, nullptr, nullptr);
        bool owned = false;
        if (bus) {
            GDBusNodeInfo* node = g_dbus_node_info_new_for_xml(
                "<node><interface name='org.freedesktop.FileManager1'>"
                "<method name='ShowFolders'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
                "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
                "</interface></node>",
                nullptr);
            static const GDBusInterfaceVTable vtable = {OnCall, nullptr, nullptr, {}};
            g_dbus_connection_register_object(bus, "/org/freedesktop/FileManager1", node->interfaces[0], &vtable, this,
                                              nullptr, nullptr);
            g_dbus_node_info_unref(node);
            GVariant* reply = g_dbus_connection_call_sync(
                bus, "org.freedesktop.DBus", "/org/freedesktop/DBus", "org.freedesktop.DBus", "RequestName",
                g_variant_new("(su)", "org.freedesktop.FileManager1", 0u), G_VARIANT_TYPE("(u)"),
                G_DBUS_CALL_FLAGS_NONE, 3000, nullptr, nullptr);
            if (reply) {
                guint32 result = 0;
                g_variant_get(reply, "(u)", &result);
                owned = result == 1;  // the primary owner
                g_variant_unref(reply);
            }
        }
        m_loop = g_main_loop_new(m_context, FALSE);
        ready.set_value(owned);
        g_main_loop_run(m_loop);
        g_main_loop_unref(m_loop);
        if (bus) {
            g_dbus_connection_close_sync(bus, nullptr, nullptr);
            g_object_unref(bus);
        }
        g_main_context_pop_thread_default(m_context);
        g_main_context_unref(m_context);
    }

    std::thread m_thread;
    GMainContext* m_context = nullptr;
    GMainLoop* m_loop = nullptr;
    bool m_owned = false;
    std::mutex m_mutex;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_items;
};

class FileManagerTest : public testing::Test {
protected:
    static void SetUpTestSuite() {
        s_record = InstallRecordingHandler({"inode/directory"});
        ASSERT_FALSE(s_record.empty());
        const fs::path data = Env("XDG_DATA_HOME");
        s_folder = (data / "Scan and play history").string();
        fs::create_directories(s_folder);
        s_uri = "file://" + fs::path(s_folder).string();
        for (std::string::size_type at; (at = s_uri.find(' ')) != std::string::npos;) s_uri.replace(at, 1, "%20");
    }
    void SetUp() override {
        fs::remove(s_record);
        unsetenv("DBUS_SESSION_BUS_ADDRESS");
    }

    static std::string Recorded(std::size_t count) { return RecordedLines(s_record, count); }

    static inline std::string s_record, s_folder, s_uri;
};

TEST_F(FileManagerTest, WithoutABusTheDefaultHandlerShowsTheFolder) {
    std::string error;
    EXPECT_TRUE(platform::ShowFolderInFileManager(s_folder, error)) << error;
    EXPECT_EQ(Recorded(1), s_folder + "\n");  // a local folder is handed over as its path
}

TEST_F(FileManagerTest, TheRunningFileManagerShowsTheFolderOrTheFile) {
    const std::string file = s_folder + "/a b.jpg";
    std::ofstream(file) << "x";
    PrivateBus bus;
    ASSERT_FALSE(bus.address().empty());
    setenv("DBUS_SESSION_BUS_ADDRESS", bus.address().c_str(), 1);
    {
        // Nobody owns the name yet: the default handler, without starting anything on the bus.
        std::string error;
        EXPECT_TRUE(platform::ShowFolderInFileManager(s_folder, error)) << error;
        EXPECT_EQ(Recorded(1), s_folder + "\n");  // a local folder is handed over as its path
        fs::remove(s_record);
        // A file: its folder.
        EXPECT_TRUE(platform::ShowFileInFileManager(file, error)) << error;
        EXPECT_EQ(Recorded(1), s_folder + "\n");
        fs::remove(s_record);
    }
    FakeFileManager manager(bus.address());
    ASSERT_TRUE(manager.owned());
    std::string error;
    EXPECT_TRUE(platform::ShowFolderInFileManager(s_folder, error)) << error;
    EXPECT_EQ(manager.shown(), std::vector<std::string>{s_uri});
    // A file is shown selected in its folder.
    EXPECT_TRUE(platform::ShowFileInFileManager(file, error)) << error;
    EXPECT_EQ(manager.items(), std::vector<std::string>{s_uri + "/a%20b.jpg"});
    EXPECT_EQ(manager.shown(), std::vector<std::string>{s_uri});
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(fs::exists(s_record));
}

}  // namespace
