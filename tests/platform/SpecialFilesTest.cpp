// Files that are not regular files (a pipe, a device, a socket, a folder, a dangling link), files
// too large, a settings folder that cannot be written, and an instance that never answers: every
// reader of outside bytes ends at once with a clear reason and nothing is lost.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/ByteReader.h"
#include "platform/InstanceChannel.h"
#include "platform/LockedFile.h"
#include "platform/ProfileStore.h"
#include "platform/RegularFile.h"
#include "platform/ShellLink.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::FileProblem;
using Clock = std::chrono::steady_clock;

// A socket bound at path that listens and never accepts; closed with the object.
class ListeningSocket {
public:
    explicit ListeningSocket(const std::string& path) {
        m_fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
        EXPECT_EQ(::bind(m_fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        EXPECT_EQ(::listen(m_fd, 8), 0);
    }
    ~ListeningSocket() { ::close(m_fd); }

private:
    int m_fd = -1;
};

struct SpecialFiles {
    TempFolder folder;
    std::string fifo = folder / "pipe.jpg";
    std::string socket = folder / "socket.jpg";
    std::string dir = folder / "folder.jpg";
    std::string dangling = folder / "dangling.jpg";
    std::string big = folder / "big.ini";
    std::unique_ptr<ListeningSocket> listening;

    SpecialFiles() {
        ::mkfifo(fifo.c_str(), 0600);
        listening = std::make_unique<ListeningSocket>(socket);
        std::filesystem::create_directory(dir);
        std::filesystem::create_symlink(folder / "nothing", dangling);
        std::ofstream(big, std::ios::binary) << std::string(platform::kMaxSettingsFileBytes + 1, 'x');
    }
};

// A wait on a pipe or a socket lasts until someone writes: forever here. The bound tells that from
// a slow machine, however loaded.
constexpr auto kNeverWaitedOn = 15s;

template <typename F>
void NotWaitedOn(const char* what, F&& f) {
    const auto start = Clock::now();
    f();
    EXPECT_LT(Clock::now() - start, kNeverWaitedOn) << what;
}

TEST(RegularFile, EverythingButARegularFileIsRefusedAtOnce) {
    SpecialFiles files;
    const std::string good = files.folder / "good.jpg";
    std::ofstream(good) << "bytes";
    const struct {
        std::string path;
        std::uint64_t limit;
        FileProblem problem;
    } cases[] = {
        {files.fifo, platform::kNoSizeLimit, FileProblem::NotRegular},
        {"/dev/zero", platform::kNoSizeLimit, FileProblem::NotRegular},
        {files.socket, platform::kNoSizeLimit, FileProblem::NotRegular},
        {files.dir, platform::kNoSizeLimit, FileProblem::NotRegular},
        {files.dangling, platform::kNoSizeLimit, FileProblem::Missing},
        {files.big, platform::kMaxSettingsFileBytes, FileProblem::TooLarge},
        {good, 4, FileProblem::TooLarge},
        {good, platform::kNoSizeLimit, FileProblem::None},
    };
    for (const auto& c : cases) {
        NotWaitedOn(c.path.c_str(), [&] {
            platform::RegularFile file = platform::RegularFile::Open(c.path, c.limit);
            EXPECT_EQ(file.Problem(), c.problem) << c.path;
            EXPECT_EQ(file.ok(), c.problem == FileProblem::None) << c.path;
            EXPECT_EQ(platform::DescribeProblem(file).empty(), c.problem == FileProblem::None) << c.path;
            // Every reader built on it refuses the same files.
            EXPECT_EQ(platform::OpenFileSource(c.path, c.limit) != nullptr, c.problem == FileProblem::None) << c.path;
            EXPECT_EQ(platform::ReadWholeFile(c.path, c.limit).has_value(),
                      c.problem == FileProblem::None || c.problem == FileProblem::Missing)
                << c.path;
        });
    }
    // A shortcut name on a pipe, and a shortcut reader given a device.
    const std::string lnkPipe = files.folder / "x.lnk";
    ::mkfifo(lnkPipe.c_str(), 0600);
    for (const std::string& path : {lnkPipe, std::string("/dev/zero"), files.dir, files.socket})
        NotWaitedOn(path.c_str(), [&] { EXPECT_TRUE(platform::ResolveShortcut(path).path.empty()) << path; });
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The settings file as a pipe, a device, a folder, a socket, too large: defaults in memory, the
// reason told once, and the file left as it was.
TEST(ProfileStore, UnusableSettingsFileStartsWithDefaultsAndIsNeverChanged) {
    SpecialFiles files;
    const std::string devZeroLink = files.folder / "zero.ini";
    std::filesystem::create_symlink("/dev/zero", devZeroLink);
    for (const std::string& path : {files.fifo, devZeroLink, files.dir, files.socket, files.big}) {
        const std::string before = std::filesystem::is_regular_file(path) ? Slurp(path) : std::string();
        NotWaitedOn(path.c_str(), [&] {
            platform::ProfileStore store(path);
            int told = 0;
            std::string reason;
            store.OnProblem([&](const std::string& why) {
                ++told;
                reason = why;
            });
            EXPECT_EQ(store.GetInt("Types", "BMP", 15), 15) << path;
            store.WriteString("Frame", "ClassName", "x");
            EXPECT_EQ(store.GetString("Frame", "ClassName"), "x") << "kept in memory: " << path;
            store.WriteInt("Types", "BMP", 1);
            EXPECT_EQ(told, 1) << path;
            EXPECT_NE(reason.find(path), std::string::npos) << reason;
            EXPECT_EQ(store.Problem(), reason);
        });
        if (std::filesystem::is_regular_file(path)) {
            EXPECT_EQ(Slurp(path), before) << path;
        }
    }
    EXPECT_TRUE(std::filesystem::is_fifo(files.fifo));
    EXPECT_TRUE(std::filesystem::is_directory(files.dir));
}

// A settings folder that cannot be written (here a file stands where the folder should be, which
// holds even for root): reads give the defaults, changes live in memory, the reason is told once.
TEST(ProfileStore, SettingsThatCannotBeSavedAreKeptInMemoryAndToldOnce) {
    TempFolder folder;
    std::ofstream(folder / "app") << "not a folder";
    platform::ProfileStore store(folder / "app/Kalidrome.ini");
    int told = 0;
    std::string reason;
    EXPECT_TRUE(store.Problem().empty());
    EXPECT_FALSE(store.WriteString("Paths", "RootDir", "/r"));
    store.OnProblem([&](const std::string& why) {
        ++told;
        reason = why;
    });
    EXPECT_EQ(told, 1) << "a problem met before the handler is told when it is set";
    EXPECT_FALSE(store.WriteString("Frame", "LoadingFile", "/a.jpg"));
    EXPECT_EQ(told, 1);
    EXPECT_NE(reason.find("cannot be saved"), std::string::npos) << reason;
    EXPECT_EQ(store.GetString("Paths", "RootDir"), "/r");
    EXPECT_EQ(store.GetString("Frame", "LoadingFile"), "/a.jpg");
    EXPECT_EQ(Slurp(folder / "app"), "not a folder");
}

// A hung instance: its socket listens but nobody takes the message. The start learns it within
// the acknowledgement's limit, and the socket is not removed while a process holds it.
TEST(InstanceChannel, AListenerThatNeverAcceptsIsNotTakenForAnInstance) {
    TempFolder folder;
    ListeningSocket hung(folder / "hung");
    auto connection = platform::InstanceConnection::Connect(folder.path(), "hung");
    ASSERT_TRUE(connection);
    const auto start = Clock::now();
    EXPECT_FALSE(connection->Send({60000, "/a.jpg", "/"}, 300ms));
    EXPECT_LT(Clock::now() - start, kNeverWaitedOn) << "gave up, after its limit";
    EXPECT_FALSE(platform::RemoveIfDead(folder.path(), "hung"));
    EXPECT_TRUE(std::filesystem::exists(folder / "hung"));
}

// The fixed name is held for the listener's life; a socket left under it by an instance that
// ended is proven dead and replaced, while one that lives keeps it and the next gets a fresh name.
TEST(InstanceChannel, TheFixedNameBelongsToTheLiveListener) {
    TempFolder folder;
    const std::string name = platform::FixedChannelName("kalidrome");
    EXPECT_TRUE(platform::IsChannelName(name));
    EXPECT_TRUE(platform::IsChannelName(platform::FixedChannelName("my viewer/ü")));
    {
        platform::InstanceListener first(folder.path(), 2s, name);
        ASSERT_TRUE(first.ok()) << first.Error();
        EXPECT_EQ(first.Name(), name);
        EXPECT_FALSE(platform::RemoveIfDead(folder.path(), name)) << "the live listener keeps its socket";
        platform::InstanceListener second(folder.path(), 2s, name);
        ASSERT_TRUE(second.ok()) << second.Error();
        EXPECT_NE(second.Name(), name);
        // Taken and acknowledged before anyone asked for the messages.
        auto connection = platform::InstanceConnection::Connect(folder.path(), name);
        ASSERT_TRUE(connection);
        EXPECT_TRUE(connection->Send({60000, "/early.jpg", "/"}));
        std::vector<std::string> got;
        first.Start([&](platform::HandOffMessage message) { got.push_back(message.commandLine); });
        EXPECT_EQ(got, std::vector<std::string>{"/early.jpg"});
    }
    // An instance that ended without removing its socket (the file stays, nobody holds it).
    ListeningSocket left(folder / name);
    EXPECT_TRUE(platform::RemoveIfDead(folder.path(), name)) << "no owner holds the lock";
    platform::InstanceListener next(folder.path(), 2s, name);
    EXPECT_EQ(next.Name(), name);
}

}  // namespace
