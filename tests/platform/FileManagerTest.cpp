// A folder goes to the running file manager over a private session bus when one owns
// org.freedesktop.FileManager1, else to the default handler for folders (the test's own recorder,
// in the fresh XDG folders of tests/isolated).
#include "platform/FileManager.h"

#include <gio/gio.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "support/FakeBusService.h"
#include "support/RecordingHandler.h"

namespace {

namespace fs = std::filesystem;

std::string Env(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// Owns org.freedesktop.FileManager1 on the bus and records the folders ShowFolders is given, and
// the files ShowItems is.
class FakeFileManager {
public:
    explicit FakeFileManager(const std::string& address)
        : m_service(address, "org.freedesktop.FileManager1", "/org/freedesktop/FileManager1",
                    "<node><interface name='org.freedesktop.FileManager1'>"
                    "<method name='ShowFolders'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
                    "<method name='ShowItems'><arg type='as' direction='in'/><arg type='s' direction='in'/></method>"
                    "</interface></node>",
                    [this](const std::string& method, GVariant* parameters, GDBusMethodInvocation* invocation) {
                        Record(method, parameters);
                        g_dbus_method_invocation_return_value(invocation, nullptr);
                    }) {}
    bool owned() const { return m_service.owned(); }
    std::vector<std::string> shown() {
        std::lock_guard lock(m_mutex);
        return m_shown;
    }
    std::vector<std::string> items() {
        std::lock_guard lock(m_mutex);
        return m_items;
    }

private:
    void Record(const std::string& method, GVariant* parameters) {
        if (method != "ShowFolders" && method != "ShowItems") return;
        GVariantIter* uris = nullptr;
        const gchar* startup = nullptr;
        g_variant_get(parameters, "(as&s)", &uris, &startup);
        const gchar* uri = nullptr;
        std::lock_guard lock(m_mutex);
        auto& list = method == "ShowItems" ? m_items : m_shown;
        while (g_variant_iter_next(uris, "&s", &uri)) list.push_back(uri);
        g_variant_iter_free(uris);
    }

    std::mutex m_mutex;
    std::vector<std::string> m_shown;
    std::vector<std::string> m_items;
    FakeBusService m_service;  // last: its thread ends before what it records into goes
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
