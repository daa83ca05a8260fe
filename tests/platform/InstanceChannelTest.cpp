// The instance channel: the hand-off message on the wire, the private folder, and a listener that
// delivers whole, confirmed messages of its own user, each peer on its own, and drops everything
// else without harm. Runs
// under AddressSanitizer and UBSan too.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <condition_variable>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <vector>

#include "platform/HandOffMessage.h"
#include "platform/InstanceChannel.h"
#include "support/TempFolder.h"

namespace {

using namespace std::chrono_literals;
using platform::DecodeHandOff;
using platform::EncodeHandOff;
using platform::HandOffMessage;
using platform::InstanceConnection;
using platform::InstanceListener;

std::vector<std::uint8_t> Bytes(std::string_view s) { return {s.begin(), s.end()}; }

TEST(HandOffMessage, RoundTripKeepsEveryByte) {
    for (const std::string& line : {std::string(), std::string("\"/a b/c.jpg\""), std::string("x\0y\n\xff", 5)}) {
        const auto decoded = DecodeHandOff(EncodeHandOff({60000, line, "/where " + line}));
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded->command, 60000u);
        EXPECT_EQ(decoded->commandLine, line);
        EXPECT_EQ(decoded->workingFolder, "/where " + line);
    }
}

TEST(HandOffMessage, AnythingButOneWholeMessageIsRefused) {
    std::vector<std::uint8_t> good = EncodeHandOff({60000, "/p.jpg", "/"});
    std::vector<std::uint8_t> trailing = good;
    trailing.push_back('!');
    std::vector<std::uint8_t> cut(good.begin(), good.end() - 1);
    std::vector<std::uint8_t> wrongMagic = good;
    wrongMagic[0] = 'X';
    std::vector<std::uint8_t> hugeLength = good;
    hugeLength[8] = hugeLength[9] = hugeLength[10] = hugeLength[11] = 0xff;
    std::vector<std::uint8_t> tooLong = EncodeHandOff({60000, std::string(platform::kMaxHandOffBytes, 'a'), "/"});
    const std::vector<std::vector<std::uint8_t>> cases = {
        {}, Bytes("KHO"), Bytes("KHO2"), Bytes("GET / HTTP/1.0\r\n\r\n"), trailing, cut, wrongMagic, hugeLength, tooLong,
    };
    for (std::size_t i = 0; i < cases.size(); ++i) EXPECT_FALSE(DecodeHandOff(cases[i])) << "case " << i;
}

// The listener knows a message is whole by its lengths, never by the sender's end of the stream.
TEST(HandOffMessage, ItsSizeIsKnownFromItsLengths) {
    const std::vector<std::uint8_t> good = EncodeHandOff({60000, "/p.jpg", "/folder"});
    const std::size_t secondLength = 4 + 4 + 4 + 6;
    for (std::size_t n = 0; n <= good.size(); ++n)
        EXPECT_EQ(platform::HandOffSize(std::span(good).first(n)), n < secondLength + 4 ? 0u : good.size()) << n;
    std::vector<std::uint8_t> followed = good;
    followed.insert(followed.end(), std::begin(platform::kHandOffConfirm), std::end(platform::kHandOffConfirm));
    EXPECT_EQ(platform::HandOffSize(followed), good.size());
}

// Collects what a listener delivers.
class Inbox {
public:
    InstanceListener::Receiver Receiver() {
        return [this](HandOffMessage m) {
            std::lock_guard lock(m_mutex);
            m_lines.push_back(m.commandLine);
            m_changed.notify_all();
        };
    }
    // Waits until count messages arrived (or a few seconds passed); returns what arrived.
    std::vector<std::string> WaitFor(std::size_t count, std::chrono::milliseconds wait = 5s) {
        std::unique_lock lock(m_mutex);
        m_changed.wait_for(lock, wait, [&] { return m_lines.size() >= count; });
        return m_lines;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::vector<std::string> m_lines;
};

// A raw client that writes what it is told, for peers that do not follow the protocol.
int RawConnect(const std::string& path) {
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, path.c_str(), sizeof address.sun_path - 1);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

void Send(const std::string& folder, const std::string& name, const std::string& line) {
    auto connection = InstanceConnection::Connect(folder, name);
    ASSERT_TRUE(connection) << "no listener " << name;
    EXPECT_TRUE(connection->Send({60000, line, "/"}));
}

class InstanceChannelTest : public ::testing::Test {
protected:
    TempFolder m_dir;
    std::string m_folder = m_dir / "run";
    void SetUp() override { ASSERT_EQ(::mkdir(m_folder.c_str(), 0700), 0); }
};

TEST_F(InstanceChannelTest, MessagesArriveWholeAndInOrder) {
    Inbox inbox;
    InstanceListener listener(m_folder, inbox.Receiver());
    ASSERT_TRUE(listener.ok()) << listener.Error();
    EXPECT_TRUE(platform::IsChannelName(listener.Name()));
    struct stat st;
    ASSERT_EQ(::stat((m_folder + "/" + listener.Name()).c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    const std::vector<std::string> lines = {"/a.jpg", "/pics/with space.bmp", "\"/quoted path.gif\"", "", "/z.tga"};
    for (const std::string& line : lines) Send(m_folder, listener.Name(), line);
    EXPECT_EQ(inbox.WaitFor(lines.size()), lines);
}

TEST_F(InstanceChannelTest, BadPeersAreDroppedAndOthersStillServed) {
    Inbox inbox;
    InstanceListener listener(m_folder, inbox.Receiver(), 300ms);
    ASSERT_TRUE(listener.ok());
    const std::string path = m_folder + "/" + listener.Name();

    // One that starts a message and never finishes it stays connected meanwhile.
    const int stalled = RawConnect(path);
    ASSERT_GE(stalled, 0);
    const auto half = EncodeHandOff({60000, "/never.jpg", "/"});
    ASSERT_EQ(::write(stalled, half.data(), 6), 6);

    const int garbage = RawConnect(path);
    ASSERT_GE(garbage, 0);
    ASSERT_EQ(::write(garbage, "GET / HTTP/1.0\r\n\r\n", 18), 18);
    ::close(garbage);

    const int tooLong = RawConnect(path);
    ASSERT_GE(tooLong, 0);
    const auto huge = EncodeHandOff({60000, std::string(platform::kMaxHandOffBytes, 'x'), "/"});
    // The listener stops reading and closes, so the write may end early: that is the point.
    (void)::send(tooLong, huge.data(), huge.size(), MSG_NOSIGNAL);
    ::close(tooLong);

    Send(m_folder, listener.Name(), "/after.jpg");
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"/after.jpg"});

    // Past its time the stalled peer is gone: the listener closed its end.
    char byte;
    ::shutdown(stalled, SHUT_WR);
    EXPECT_EQ(::read(stalled, &byte, 1), 0);
    ::close(stalled);
    Send(m_folder, listener.Name(), "/last.jpg");
    EXPECT_EQ(inbox.WaitFor(2), (std::vector<std::string>{"/after.jpg", "/last.jpg"}));
}

// A peer that connects and never writes, however long the listener would wait for it, holds up
// no other start: theirs is answered within the start's own wait and taken while it stays.
TEST_F(InstanceChannelTest, AStalledPeerHoldsUpNobody) {
    Inbox inbox;
    InstanceListener listener(m_folder, inbox.Receiver(), 60s);
    ASSERT_TRUE(listener.ok());
    const int stalled = RawConnect(m_folder + "/" + listener.Name());
    ASSERT_GE(stalled, 0);
    const auto half = EncodeHandOff({60000, "/never.jpg", "/"});
    const int halfDone = RawConnect(m_folder + "/" + listener.Name());
    ASSERT_GE(halfDone, 0);
    ASSERT_EQ(::write(halfDone, half.data(), 6), 6);

    for (const std::string line : {"/first.jpg", "/second.jpg"}) Send(m_folder, listener.Name(), line);
    EXPECT_EQ(inbox.WaitFor(2), (std::vector<std::string>{"/first.jpg", "/second.jpg"}));
    ::close(stalled);
    ::close(halfDone);
}

// A start that did not confirm (it gave up waiting and shows the file itself) never has its
// message taken, whether it left before the answer or after it.
TEST_F(InstanceChannelTest, AMessageItsStartGaveUpOnIsNeverTaken) {
    Inbox inbox;
    InstanceListener listener(m_folder, inbox.Receiver());
    ASSERT_TRUE(listener.ok());
    const std::string path = m_folder + "/" + listener.Name();
    for (const bool readsTheAnswer : {false, true}) {
        const int fd = RawConnect(path);
        ASSERT_GE(fd, 0);
        const auto bytes = EncodeHandOff({60000, "/gave up.jpg", "/"});
        ASSERT_EQ(::write(fd, bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
        if (readsTheAnswer) {
            std::uint8_t answer[sizeof platform::kHandOffAck] = {};
            ASSERT_EQ(::read(fd, answer, sizeof answer), static_cast<ssize_t>(sizeof answer));
            EXPECT_TRUE(std::equal(answer, answer + sizeof answer, platform::kHandOffAck));
        }
        ::close(fd);
    }
    Send(m_folder, listener.Name(), "/kept.jpg");
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"/kept.jpg"});
    EXPECT_EQ(inbox.WaitFor(2, 300ms).size(), 1u);
}

// A symbolic link under the channel's name leads nowhere, whatever listens where it points, and
// so does anything else that is not a socket.
TEST_F(InstanceChannelTest, ALinkUnderTheNameIsNeverFollowed) {
    const std::string elsewhere = m_dir / "elsewhere";
    ASSERT_EQ(::mkdir(elsewhere.c_str(), 0700), 0);
    Inbox inbox;
    InstanceListener listener(elsewhere, inbox.Receiver());
    ASSERT_TRUE(listener.ok());
    const std::string target = elsewhere + "/" + listener.Name();
    ASSERT_TRUE(InstanceConnection::Connect(elsewhere, listener.Name())) << "the listener itself is reachable";

    std::filesystem::create_symlink(target, m_folder + "/kalidrome-instance");
    ::close(::open((m_folder + "/plain").c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0600));
    for (const std::string name : {"kalidrome-instance", "plain"})
        EXPECT_FALSE(InstanceConnection::Connect(m_folder, name)) << name;
    EXPECT_TRUE(std::filesystem::is_symlink(m_folder + "/kalidrome-instance")) << "nothing removed";
    EXPECT_TRUE(inbox.WaitFor(1, 300ms).empty());
}

TEST_F(InstanceChannelTest, PeerOfAnotherUserIsRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as another user";
    Inbox inbox;
    InstanceListener listener(m_folder, inbox.Receiver());
    ASSERT_TRUE(listener.ok());
    const std::string path = m_folder + "/" + listener.Name();
    ASSERT_EQ(::chmod(path.c_str(), 0666), 0);  // only the credential check stands in the way

    const pid_t child = ::fork();
    if (child == 0) {
        // The test's folders are closed to other users: reach the socket through a handle to it.
        const int handle = ::open(path.c_str(), O_PATH | O_CLOEXEC);
        if (handle < 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) _exit(2);
        const int fd = RawConnect("/proc/self/fd/" + std::to_string(handle));
        if (fd < 0) _exit(3);
        const auto bytes = EncodeHandOff({60000, "/foreign.jpg", "/"});
        (void)::send(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL);
        ::close(fd);
        _exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the other user could not connect";
    Send(m_folder, listener.Name(), "/own.jpg");
    EXPECT_EQ(inbox.WaitFor(1), std::vector<std::string>{"/own.jpg"});
    EXPECT_EQ(inbox.WaitFor(2, 300ms).size(), 1u);
}

TEST_F(InstanceChannelTest, NoListenerMeansNoInstance) {
    for (const std::string name : {"", "../run/x", ".hidden", "kalidrome-1-missing", "a/b"})
        EXPECT_FALSE(InstanceConnection::Connect(m_folder, name)) << name;

    // A socket whose instance was killed: refused, and removed on the way.
    std::string staleName;
    {
        Inbox inbox;
        InstanceListener listener(m_folder, inbox.Receiver());
        staleName = listener.Name();
    }
    const std::string stale = m_folder + "/" + staleName;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, stale.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);  // bound, never listening, left behind as a crash leaves it
    EXPECT_FALSE(InstanceConnection::Connect(m_folder, staleName));
    EXPECT_FALSE(std::filesystem::exists(stale));
}

TEST_F(InstanceChannelTest, ListenerRemovesItsSocketAndStaleOnes) {
    const std::string leftOver = m_folder + "/kalidrome-99-dead";
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, leftOver.c_str(), sizeof address.sun_path - 1);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    ::close(fd);
    std::string path;
    {
        Inbox inbox;
        InstanceListener listener(m_folder, inbox.Receiver());
        ASSERT_TRUE(listener.ok());
        path = m_folder + "/" + listener.Name();
        EXPECT_TRUE(std::filesystem::exists(path));
        EXPECT_FALSE(std::filesystem::exists(leftOver));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

// The folder: $XDG_RUNTIME_DIR when private, else our own 0700 folder in $TMPDIR, never a folder
// others can enter or one that is not ours.
TEST(InstanceChannelFolder, OnlyAPrivateFolderOfOurs) {
    TempFolder dir;
    const std::string runtime = dir / "runtime";
    const std::string tmp = dir / "tmp";
    std::filesystem::create_directories(tmp);
    ::mkdir(runtime.c_str(), 0700);
    const std::string fallback = tmp + "/kalidrome-" + std::to_string(::geteuid());
    ::setenv("TMPDIR", tmp.c_str(), 1);
    std::string error;

    ::setenv("XDG_RUNTIME_DIR", runtime.c_str(), 1);
    EXPECT_EQ(platform::InstanceChannelFolder(error), runtime);

    ::chmod(runtime.c_str(), 0755);
    EXPECT_EQ(platform::InstanceChannelFolder(error), fallback) << "a runtime folder others can read";
    struct stat st;
    ASSERT_EQ(::lstat(fallback.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    ::unsetenv("XDG_RUNTIME_DIR");
    EXPECT_EQ(platform::InstanceChannelFolder(error), fallback);

    ::chmod(fallback.c_str(), 0770);
    EXPECT_EQ(platform::InstanceChannelFolder(error), "") << "a fallback folder others can enter";
    EXPECT_NE(error, "");

    std::filesystem::remove(fallback);
    std::filesystem::create_directory_symlink(runtime, fallback);
    ::chmod(runtime.c_str(), 0700);
    EXPECT_EQ(platform::InstanceChannelFolder(error), "") << "a link planted in its place";

    if (::geteuid() == 0) {
        std::filesystem::remove(fallback);
        ::mkdir(fallback.c_str(), 0700);
        ASSERT_EQ(::chown(fallback.c_str(), 65534, 65534), 0);
        EXPECT_EQ(platform::InstanceChannelFolder(error), "") << "a folder of another user";
    }
}

}  // namespace
