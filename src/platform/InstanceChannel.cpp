#include "platform/InstanceChannel.h"

#include <dirent.h>
#include <fcntl.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <string_view>
#include <vector>

namespace platform {
namespace {

using Clock = std::chrono::steady_clock;

// Connections a listener serves at once; further peers wait in the socket's backlog.
constexpr std::size_t kMaxPeers = 16;
// How long a starting process waits for a listener that does not take its connection.
constexpr int kConnectTimeoutSeconds = 2;
// How long an acknowledged message waits for its start's confirmation. A start of ours sends it
// at once; this only bounds a peer that never does.
constexpr auto kConfirmTimeout = std::chrono::seconds(10);
constexpr std::string_view kNamePrefix = "kalidrome-";

std::string Reason(const char* what) { return std::string(what) + ": " + std::strerror(errno); }

void Note(const char* what) { std::fprintf(stderr, "kalidrome: instance channel: %s\n", what); }

bool IsPrivateFolder(const std::string& path, bool followLink) {
    struct stat st;
    if ((followLink ? ::stat(path.c_str(), &st) : ::lstat(path.c_str(), &st)) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

bool SocketAddress(const std::string& path, sockaddr_un& address) {
    address = {};
    address.sun_family = AF_UNIX;
    if (path.size() >= sizeof address.sun_path) return false;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    return true;
}

std::optional<uid_t> PeerUid(int fd) {
    ucred cred{};
    socklen_t size = sizeof cred;
    if (::getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) != 0) return std::nullopt;
    return cred.uid;
}

// Whether nobody holds the owner lock of the channel at path (an instance that ended lets it go).
bool OwnerGone(const std::string& path) {
    const int fd = ::open((path + ".owner").c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK);
    if (fd < 0) return false;  // no lock to ask: nothing proven
    const bool free = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    ::close(fd);
    return free;
}

// Removes the socket at path when it is ours and proven dead: nobody listens on it any more (left
// behind by an instance that was killed), or it accepts but its owner has gone.
void RemoveIfStale(const std::string& path) {
    struct stat st;
    sockaddr_un address;
    if (::lstat(path.c_str(), &st) != 0 || !S_ISSOCK(st.st_mode) || st.st_uid != ::geteuid() ||
        !SocketAddress(path, address))
        return;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) return;
    const bool refused =
        ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 && errno == ECONNREFUSED;
    ::close(fd);
    if (refused || OwnerGone(path)) ::unlink(path.c_str());
}

void RemoveStaleChannels(const std::string& folder) {
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name.rfind(kNamePrefix, 0) == 0) RemoveIfStale(folder + "/" + name);
    }
    ::closedir(dir);
}

std::string FreshName() {
    std::random_device random;
    char name[64];
    std::snprintf(name, sizeof name, "%ld-%08x", static_cast<long>(::getpid()), static_cast<unsigned>(random()));
    return std::string(kNamePrefix) + name;
}

}  // namespace

bool RemoveIfDead(const std::string& folder, const std::string& name) {
    if (!IsChannelName(name)) return false;
    const std::string path = folder + "/" + name;
    RemoveIfStale(path);
    struct stat st;
    return ::lstat(path.c_str(), &st) != 0;
}

std::string FixedChannelName(const std::string& exeBase) {
    std::string name = exeBase.empty() ? std::string("kalidrome") : exeBase;
    for (char& c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'))
            c = '_';
    if (name.size() > 80) name.resize(80);
    return name + "-instance";
}

bool IsChannelName(const std::string& name) {
    if (name.empty() || name.size() > 100 || name.front() == '.') return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' ||
               c == '_' || c == '-';
    });
}

std::string InstanceChannelFolder(std::string& error) {
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && runtime[0] == '/') {
        if (IsPrivateFolder(runtime, true)) return runtime;
    }
    const char* tmp = std::getenv("TMPDIR");
    const std::string base = tmp && tmp[0] == '/' ? tmp : "/tmp";
    const std::string folder = base + "/kalidrome-" + std::to_string(::geteuid());
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder + ": " + Reason("cannot create");
        return {};
    }
    if (!IsPrivateFolder(folder, false)) {
        error = folder + ": not a folder of this user's alone";
        return {};
    }
    return folder;
}

InstanceListener::InstanceListener(const std::string& folder, Receiver receiver,
                                   std::chrono::milliseconds peerTimeout, const std::string& name)
    : InstanceListener(folder, peerTimeout, name) {
    Start(std::move(receiver));
}

InstanceListener::InstanceListener(const std::string& folder, std::chrono::milliseconds peerTimeout,
                                   const std::string& name)
    : m_peerTimeout(peerTimeout), m_folder(folder) {
    RemoveStaleChannels(folder);
    if (::pipe2(m_stopPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        m_error = Reason("cannot create a pipe");
        return;
    }
    // The wanted name, unless a live listener holds it (a hung instance): then a fresh one.
    if (!(IsChannelName(name) && Bind(name)) && !Bind(FreshName())) return;
    m_thread = std::thread(&InstanceListener::Run, this);
}

bool InstanceListener::Bind(const std::string& name) {
    const std::string path = m_folder + "/" + name;
    sockaddr_un address;
    if (!SocketAddress(path, address)) {
        m_error = path + ": the path is too long for a socket";
        return false;
    }
    const int owner = ::open((path + ".owner").c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (owner < 0) {
        m_error = path + ".owner: " + Reason("cannot open");
        return false;
    }
    if (::flock(owner, LOCK_EX | LOCK_NB) != 0) {
        m_error = path + ": held by another instance";
        ::close(owner);
        return false;
    }
    // Holding the owner lock proves that whatever socket is left under the name is dead.
    ::unlink(path.c_str());
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0) {
        m_error = Reason("cannot create a socket");
        ::close(owner);
        return false;
    }
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        m_error = path + ": " + Reason("cannot bind");
        ::close(fd);
        ::close(owner);
        return false;
    }
    ::chmod(path.c_str(), 0600);
    if (::listen(fd, 64) != 0) {
        m_error = path + ": " + Reason("cannot listen");
        ::close(fd);
        ::unlink(path.c_str());
        ::close(owner);
        return false;
    }
    m_listenFd = fd;
    m_ownerFd = owner;
    m_name = name;
    m_path = path;
    m_error.clear();
    return true;
}

void InstanceListener::Start(Receiver receiver) {
    std::lock_guard lock(m_mutex);
    if (m_receiver) return;
    m_receiver = std::move(receiver);
    for (HandOffMessage& message : m_waiting) m_receiver(std::move(message));
    m_waiting.clear();
}

void InstanceListener::Take(HandOffMessage message) {
    std::lock_guard lock(m_mutex);
    if (m_receiver)
        m_receiver(std::move(message));
    else
        m_waiting.push_back(std::move(message));
}

InstanceListener::~InstanceListener() {
    if (m_thread.joinable()) {
        const char stop = 's';
        while (::write(m_stopPipe[1], &stop, 1) < 0 && errno == EINTR) {
        }
        m_thread.join();
    }
    if (m_listenFd >= 0) {
        ::close(m_listenFd);
        ::unlink(m_path.c_str());
    }
    if (m_ownerFd >= 0) ::close(m_ownerFd);
    for (int fd : m_stopPipe)
        if (fd >= 0) ::close(fd);
}

void InstanceListener::Run() {
    struct Peer {
        int fd;
        std::vector<std::uint8_t> bytes;
        Clock::time_point deadline;
        std::optional<HandOffMessage> message;  // whole and acknowledged: waits for the confirmation
        bool finished = false;
    };
    // Every peer is served on its own: one that stalls holds up nobody else.
    std::vector<Peer> peers;
    auto finish = [](Peer& peer, const char* why) {
        if (why) Note(why);
        ::close(peer.fd);
        peer.finished = true;
    };
    // What the bytes so far make of a peer: a message to acknowledge, then the confirmation.
    auto advance = [&](Peer& peer) {
        if (!peer.message) {
            const std::uint64_t size = HandOffSize(peer.bytes);
            if (size > kMaxHandOffBytes) return finish(peer, "dropped a message that is too long");
            if (size == 0 || peer.bytes.size() < size) return;
            peer.message = DecodeHandOff(std::span(peer.bytes).first(static_cast<std::size_t>(size)));
            if (!peer.message) return finish(peer, "dropped a message that is not a hand-off");
            peer.bytes.erase(peer.bytes.begin(), peer.bytes.begin() + static_cast<std::ptrdiff_t>(size));
            // The answer fits an empty socket buffer: it never blocks.
            if (::send(peer.fd, kHandOffAck, sizeof kHandOffAck, MSG_NOSIGNAL | MSG_DONTWAIT) != sizeof kHandOffAck)
                return finish(peer, "a start left before its message was answered");
            peer.deadline = Clock::now() + kConfirmTimeout;
        }
        if (peer.bytes.size() < sizeof kHandOffConfirm) return;
        if (!std::equal(peer.bytes.begin(), peer.bytes.end(), kHandOffConfirm, std::end(kHandOffConfirm)))
            return finish(peer, "dropped a message that is not a hand-off");
        Take(std::move(*peer.message));
        finish(peer, nullptr);
    };

    for (;;) {
        const bool listening = peers.size() < kMaxPeers;
        std::vector<pollfd> fds{{m_stopPipe[0], POLLIN, 0}};
        if (listening) fds.push_back({m_listenFd, POLLIN, 0});
        const std::size_t firstPeer = fds.size();
        for (const Peer& peer : peers) fds.push_back({peer.fd, POLLIN, 0});

        int timeout = -1;
        for (const Peer& peer : peers) {
            const auto wait = std::chrono::ceil<std::chrono::milliseconds>(peer.deadline - Clock::now()).count();
            const int ms = static_cast<int>(std::clamp<long long>(wait, 0, 60000));
            timeout = timeout < 0 ? ms : std::min(timeout, ms);
        }
        if (::poll(fds.data(), fds.size(), timeout) < 0) {
            if (errno == EINTR) continue;
            Note("poll failed; no longer listening");
            break;
        }
        if (fds[0].revents != 0) break;

        const Clock::time_point now = Clock::now();
        for (std::size_t i = 0; i < peers.size(); ++i) {
            Peer& peer = peers[i];
            if (fds[firstPeer + i].revents != 0) {
                std::uint8_t buf[65536];
                const ssize_t n = ::read(peer.fd, buf, sizeof buf);
                if (n < 0) {
                    if (errno != EAGAIN && errno != EINTR) finish(peer, "a peer's connection failed");
                } else if (n > 0) {
                    peer.bytes.insert(peer.bytes.end(), buf, buf + n);
                    advance(peer);
                } else if (peer.message) {
                    finish(peer, "a start gave up waiting before its message was taken");
                } else {
                    // Nothing at all is another instance checking that this one is alive.
                    finish(peer, peer.bytes.empty() ? nullptr : "dropped a message that is not a hand-off");
                }
            }
            if (!peer.finished && peer.deadline <= now) finish(peer, "dropped a peer that did not finish its message");
        }
        std::erase_if(peers, [](const Peer& peer) { return peer.finished; });

        if (listening && (fds[1].revents & POLLIN)) {
            while (peers.size() < kMaxPeers) {
                const int fd = ::accept4(m_listenFd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
                if (fd < 0) break;
                if (PeerUid(fd) != ::geteuid()) {
                    Note("refused a peer of another user");
                    ::close(fd);
                    continue;
                }
                peers.push_back({fd, {}, Clock::now() + m_peerTimeout, std::nullopt, false});
            }
        }
    }
    for (const Peer& peer : peers) ::close(peer.fd);
}

InstanceLock::InstanceLock(const std::string& folder, const std::string& name, std::chrono::milliseconds wait) {
    const std::string path = folder + "/" + name + ".lock";
    m_fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (m_fd < 0) {
        Note("cannot open the lock file; deciding unlocked");
        return;
    }
    const Clock::time_point deadline = Clock::now() + wait;
    for (;;) {
        if (::flock(m_fd, LOCK_EX | LOCK_NB) == 0) {
            m_held = true;
            return;
        }
        if ((errno != EWOULDBLOCK && errno != EINTR) || Clock::now() >= deadline) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    Note("the lock file stays locked; deciding unlocked");
}

InstanceLock::~InstanceLock() {
    if (m_fd >= 0) ::close(m_fd);  // closing lets the lock go
}

std::optional<InstanceConnection> InstanceConnection::Connect(const std::string& folder,
                                                              const std::string& name) {
    if (!IsChannelName(name)) return std::nullopt;
    const std::string path = folder + "/" + name;
    // connect() follows links: it is given the socket itself, held without following any, so
    // that a link planted under the name (or swapped in after the check) leads nowhere.
    const int socketFile = ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC);
    if (socketFile < 0) return std::nullopt;
    struct stat st;
    sockaddr_un address;
    const bool ours = ::fstat(socketFile, &st) == 0 && S_ISSOCK(st.st_mode) && st.st_uid == ::geteuid() &&
                      SocketAddress("/proc/self/fd/" + std::to_string(socketFile), address);
    if (!ours) {
        ::close(socketFile);
        return std::nullopt;
    }
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        ::close(socketFile);
        return std::nullopt;
    }
    // A listener whose backlog is full makes connect wait: never longer than this.
    const timeval timeout{kConnectTimeoutSeconds, 0};
    ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    const int connectError = errno;
    ::close(socketFile);
    if (!connected) {
        ::close(fd);
        if (connectError == ECONNREFUSED) RemoveIfStale(path);
        return std::nullopt;
    }
    if (PeerUid(fd) != ::geteuid()) {
        ::close(fd);
        return std::nullopt;
    }
    return InstanceConnection(fd);
}

InstanceConnection::InstanceConnection(InstanceConnection&& other) noexcept : m_fd(other.m_fd) {
    other.m_fd = -1;
}

InstanceConnection::~InstanceConnection() {
    if (m_fd >= 0) ::close(m_fd);
}

bool InstanceConnection::Send(const HandOffMessage& message, std::chrono::milliseconds ackTimeout) {
    if (m_fd < 0) return false;
    const std::vector<std::uint8_t> bytes = EncodeHandOff(message);
    std::size_t sent = 0;
    bool ok = true;
    while (sent < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
            break;
        }
        sent += static_cast<std::size_t>(n);
    }
    const Clock::time_point deadline = Clock::now() + ackTimeout;
    // Up to size bytes, as many as come before the deadline or the end of the stream.
    auto receive = [&](std::uint8_t* into, std::size_t size) {
        std::size_t got = 0;
        while (got < size) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
            if (left <= 0) break;
            pollfd pfd{m_fd, POLLIN, 0};
            const int ready = ::poll(&pfd, 1, static_cast<int>(left));
            if (ready < 0 && errno == EINTR) continue;
            if (ready <= 0) break;
            const ssize_t n = ::recv(m_fd, into + got, size - got, MSG_DONTWAIT);
            if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        return got;
    };
    // The instance's word that it has the message whole; then ours that it is still its to show.
    std::uint8_t answer[sizeof kHandOffAck];
    ok = ok && receive(answer, sizeof answer) == sizeof answer &&
         std::equal(answer, answer + sizeof answer, kHandOffAck) &&
         ::send(m_fd, kHandOffConfirm, sizeof kHandOffConfirm, MSG_NOSIGNAL) == sizeof kHandOffConfirm;
    // Confirmed, the message is the instance's whatever happens now; its closing says it has it
    // queued, so that the next start's message comes after it.
    std::uint8_t after;
    if (ok) receive(&after, 1);
    ::close(m_fd);
    m_fd = -1;
    return ok;
}

}  // namespace platform
