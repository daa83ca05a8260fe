#include "platform/ProfileStore.h"

#include <gtest/gtest.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using platform::ProfileStore;

namespace {

class ProfileStoreTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_dir = fs::temp_directory_path() /
                ("profile-" + std::to_string(getpid()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
        m_path = (m_dir / "app" / "Kalidrome.ini").string();
    }
    void TearDown() override { fs::remove_all(m_dir); }

    std::string FileText() const {
        std::ifstream in(m_path, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    void SetFileText(const std::string& text) const {
        fs::create_directories(fs::path(m_path).parent_path());
        std::ofstream(m_path, std::ios::binary) << text;
    }

    fs::path m_dir;
    std::string m_path;
};

TEST_F(ProfileStoreTest, AbsentValuesGiveTheDefault) {
    ProfileStore store(m_path);
    EXPECT_EQ(store.GetString("Paths", "RootDir"), "");
    EXPECT_EQ(store.GetString("Paths", "RootDir", "fallback"), "fallback");
    EXPECT_EQ(store.GetInt("Types", "BMP", 15), 15);

    SetFileText("[Types]\nBMP=abc\nGIF=\nJPG=12x\nPCX= 7 \nTGA=99999999999\n");
    EXPECT_EQ(store.GetInt("Types", "BMP", 15), 15);
    EXPECT_EQ(store.GetInt("Types", "GIF", 15), 15);
    EXPECT_EQ(store.GetInt("Types", "JPG", 15), 15);
    EXPECT_EQ(store.GetInt("Types", "PCX", 15), 7);
    EXPECT_EQ(store.GetInt("Types", "TGA", 15), 15);
    EXPECT_EQ(store.GetInt("Types", "TIF", 15), 15);
    EXPECT_EQ(store.GetString("Frame", "BMP", "none"), "none") << "entries belong to their section";
}

TEST_F(ProfileStoreTest, ValuesRoundTrip) {
    const std::vector<std::string> values = {
        "",
        "/home/user/My Pictures/cat.jpg",
        "  leading and trailing spaces  ",
        "\"/quoted path/with spaces.jpg\"",
        "a=b=c; not a comment # either",
        "back\\slash\\n not a newline",
        "two\nlines\r\nand CR",
        "[not a section]",
        "Ünïcödé 画像.jpg",
    };
    ProfileStore store(m_path);
    for (size_t i = 0; i < values.size(); ++i)
        ASSERT_TRUE(store.WriteString("Frame", "Value" + std::to_string(i), values[i]));
    for (size_t i = 0; i < values.size(); ++i)
        EXPECT_EQ(store.GetString("Frame", "Value" + std::to_string(i), "absent"), values[i]) << i;

    for (int v : {0, 1, 15, -7, 2147483647}) {
        ASSERT_TRUE(store.WriteInt("Types", "JPG", v));
        EXPECT_EQ(store.GetInt("Types", "JPG", 15), v);
    }
    EXPECT_TRUE(store.RemoveEntry("Types", "JPG"));
    EXPECT_EQ(store.GetInt("Types", "JPG", 15), 15);
}

TEST_F(ProfileStoreTest, NamesIgnoreCaseAndOverwriteInPlace) {
    ProfileStore store(m_path);
    store.WriteString("Recent File List", "File1", "/a.jpg");
    store.WriteString("recent file list", "FILE1", "/b.jpg");
    EXPECT_EQ(store.GetString("RECENT FILE LIST", "file1"), "/b.jpg");
    EXPECT_EQ(FileText(), "[Recent File List]\nFile1=/b.jpg\n");
}

TEST_F(ProfileStoreTest, KeepsLinesItDoesNotUnderstand) {
    const std::string original =
        "; written by hand\r\n"
        "garbage line without equals\n"
        "[Paths]\n"
        "RootDir=/data/root\n"
        "\x01\x02\xff binary noise\n"
        "\n"
        "[Other]\n"
        "  spaced key  =  kept value\n"
        "=no key";
    SetFileText(original);
    ProfileStore store(m_path);
    EXPECT_EQ(store.GetString("Other", "spaced key"), "  kept value");

    ASSERT_TRUE(store.WriteString("Paths", "Extra", "x"));
    ASSERT_TRUE(store.WriteString("Frame", "ClassName", "sock"));
    EXPECT_EQ(FileText(),
              "; written by hand\r\n"
              "garbage line without equals\n"
              "[Paths]\n"
              "RootDir=/data/root\n"
              "\x01\x02\xff binary noise\n"
              "Extra=x\n"
              "\n"
              "[Other]\n"
              "  spaced key  =  kept value\n"
              "=no key\n"
              "\n"
              "[Frame]\n"
              "ClassName=sock\n");
}

// How many times the settings file was replaced while `write` ran.
template <typename Write>
int Replacements(const std::string& path, Write write) {
    const int watch = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ::inotify_add_watch(watch, fs::path(path).parent_path().c_str(), IN_MOVED_TO);
    write();
    int count = 0;
    alignas(inotify_event) char buffer[4096];
    for (ssize_t n; (n = ::read(watch, buffer, sizeof buffer)) > 0;)
        for (char* at = buffer; at < buffer + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            count += event->len && fs::path(path).filename() == event->name;
            at += sizeof(inotify_event) + event->len;
        }
    ::close(watch);
    return count;
}

// A list of entries goes to the file in one replacement, and one with nothing new in none.
TEST_F(ProfileStoreTest, EntriesOfASectionAreWrittenInOneReplacement) {
    SetFileText("[Recent File List]\nFile1=/a.jpg\nFile2=/b.jpg\nFile3=/c.jpg\n\n[Other]\nKeep=1\n");
    ProfileStore store(m_path);
    const ProfileStore::Entries shifted = {
        {"File1", "/new.jpg"}, {"File2", "/a.jpg"}, {"File3", "/b.jpg"}, {"File4", "/c.jpg"}, {"File5", std::nullopt}};
    EXPECT_EQ(Replacements(m_path, [&] { EXPECT_TRUE(store.WriteEntries("Recent File List", shifted)); }), 1);
    EXPECT_EQ(FileText(),
              "[Recent File List]\nFile1=/new.jpg\nFile2=/a.jpg\nFile3=/b.jpg\nFile4=/c.jpg\n\n[Other]\nKeep=1\n");
    EXPECT_EQ(Replacements(m_path, [&] { store.WriteEntries("Recent File List", shifted); }), 0);
    EXPECT_EQ(Replacements(m_path, [&] {
                  store.WriteEntries("Recent File List", {{"File3", std::nullopt}, {"File4", std::nullopt}});
              }),
              1);
    EXPECT_EQ(store.GetString("Recent File List", "File3"), "");
    EXPECT_EQ(store.GetString("Recent File List", "File2"), "/a.jpg");
}

TEST_F(ProfileStoreTest, WritesLeaveNoTemporaryFiles) {
    ProfileStore store(m_path);
    for (int i = 0; i < 20; ++i) store.WriteInt("Types", "BMP", i);
    std::vector<std::string> names;
    for (const auto& e : fs::directory_iterator(fs::path(m_path).parent_path()))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Kalidrome.ini", "Kalidrome.ini.lock"}));
}

TEST_F(ProfileStoreTest, AnUnreadableFileIsNeverReplaced) {
    // A folder where the file should be cannot be read as a file (and root ignores permissions).
    fs::create_directories(m_path);
    fs::path inside = fs::path(m_path) / "keep.txt";
    std::ofstream(inside) << "data";

    ProfileStore store(m_path);
    EXPECT_EQ(store.GetString("Paths", "RootDir", "default"), "default");
    EXPECT_EQ(store.GetInt("Types", "BMP", 15), 15);
    EXPECT_FALSE(store.WriteString("Paths", "RootDir", "/x"));
    EXPECT_TRUE(fs::is_directory(m_path));
    EXPECT_TRUE(fs::exists(inside));
}

// Made read-only by its owner in a writable folder, the file (or the file a link names) is never
// replaced, though a rename could: the run goes on in memory and says why once. The owner's bits
// decide, so this holds for root too.
TEST_F(ProfileStoreTest, AReadOnlyFileIsNeverReplaced) {
    const std::string original = "[Types]\nBMP=1\n";
    for (const bool throughLink : {false, true}) {
        SCOPED_TRACE(throughLink ? "through a link" : "the file itself");
        fs::remove_all(m_dir);
        SetFileText(original);
        const fs::path file = throughLink ? m_dir / "dotfiles.ini" : fs::path(m_path);
        if (throughLink) {
            fs::rename(m_path, file);
            fs::create_symlink(file, m_path);
        }
        fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

        ProfileStore store(m_path);
        std::vector<std::string> told;
        store.OnProblem([&](const std::string& reason) { told.push_back(reason); });
        EXPECT_EQ(store.GetInt("Types", "BMP", 15), 1);
        EXPECT_TRUE(store.WriteInt("Types", "BMP", 1)) << "no change asks for no write";
        EXPECT_TRUE(told.empty());

        EXPECT_FALSE(store.WriteInt("Types", "GIF", 0));
        EXPECT_FALSE(store.WriteString("Paths", "RootDir", "/x"));
        EXPECT_EQ(store.GetInt("Types", "GIF", 15), 0) << "kept in memory for the run";
        EXPECT_EQ(store.GetString("Paths", "RootDir"), "/x");
        EXPECT_EQ(store.GetInt("Types", "BMP", 15), 1);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find("read-only"), std::string::npos) << told[0];
        EXPECT_EQ(told[0], store.Problem());

        EXPECT_EQ(FileText(), original);
        EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
                  fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
        EXPECT_EQ(fs::is_symlink(m_path), throughLink);
        for (const auto& e : fs::directory_iterator(fs::path(m_path).parent_path()))
            EXPECT_EQ(e.path().filename().string().find(".Kalidrome"), std::string::npos) << e.path();
    }
}

// Another process's write is visible to the next read; concurrent writers of different entries
// all land.
TEST_F(ProfileStoreTest, ProcessesShareTheFileWithoutLosingWrites) {
    ProfileStore reader(m_path);
    const pid_t writer = fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) _exit(ProfileStore(m_path).WriteString("Frame", "LoadingFile", "/x y.jpg") ? 0 : 1);
    int status = 0;
    waitpid(writer, &status, 0);
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(reader.GetString("Frame", "LoadingFile"), "/x y.jpg");

    constexpr int kProcesses = 8, kWrites = 25;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ProfileStore store(m_path);
            bool ok = true;
            for (int w = 0; w < kWrites; ++w)
                ok &= store.WriteInt("P" + std::to_string(p), "W" + std::to_string(w), p * 1000 + w);
            _exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    for (pid_t pid : children) {
        waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    for (int p = 0; p < kProcesses; ++p)
        for (int w = 0; w < kWrites; ++w)
            EXPECT_EQ(reader.GetInt("P" + std::to_string(p), "W" + std::to_string(w), -1), p * 1000 + w)
                << p << "/" << w;
    EXPECT_EQ(reader.GetString("Frame", "LoadingFile"), "/x y.jpg");
}

}  // namespace
