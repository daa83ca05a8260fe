#pragma once
// The channel between the running instance and later starts: a Unix stream socket in a folder
// private to the user. The running instance listens; a later start connects, sends one
// HandOffMessage and closes, never waiting for an answer.
#include <atomic>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <thread>

#include "platform/HandOffMessage.h"

namespace platform {

// $XDG_RUNTIME_DIR; when unset or not private to the user, a folder "kalidrome-<uid>" in $TMPDIR
// (else /tmp), created with mode 0700 and used only when it is a real folder owned by the user
// that nobody else can enter. Empty, with error set, when no private folder can be had.
std::string InstanceChannelFolder(std::string& error);

// The listening end. Messages are taken on a thread of the listener's own, so a slow or hostile
// peer never holds up the caller: only peers of the same user are accepted, a message must be
// complete within the timeout and at most kMaxHandOffBytes long, anything else is dropped.
class InstanceListener {
public:
    // Called on the listener's thread, once per complete message, in the order the peers connected.
    using Receiver = std::function<void(HandOffMessage)>;

    // Creates a socket with a fresh name in folder and listens on it. Later starts can connect and
    // send at once; their messages wait in the socket until Start.
    explicit InstanceListener(const std::string& folder,
                              std::chrono::milliseconds peerTimeout = std::chrono::seconds(2));
    // The same, taking messages at once.
    InstanceListener(const std::string& folder, Receiver receiver,
                     std::chrono::milliseconds peerTimeout = std::chrono::seconds(2));
    // Stops the thread, waits for it and removes the socket.
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // Starts taking messages on the listener's thread; once only, and only when ok().
    void Start(Receiver receiver);

    bool ok() const { return m_listenFd >= 0; }
    const std::string& Error() const { return m_error; }
    // The socket's file name in its folder: what a later start looks for.
    const std::string& Name() const { return m_name; }

private:
    void Run();

    Receiver m_receiver;
    std::chrono::milliseconds m_peerTimeout;
    std::string m_name;
    std::string m_path;
    std::string m_error;
    int m_listenFd = -1;
    int m_stopPipe[2] = {-1, -1};
    std::thread m_thread;
};

// Held by a starting process while it decides whether to hand over or to become the running
// instance, so that starts made at the same moment decide one after the other: a lock file
// "<name>.lock" in the channel folder, locked with flock and released when the object goes.
class InstanceLock {
public:
    // Waits up to `wait` for the lock; held() is false when it could not be had in that time
    // (a holder that hangs), and the caller then decides unlocked.
    InstanceLock(const std::string& folder, const std::string& name,
                 std::chrono::milliseconds wait = std::chrono::seconds(5));
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    bool held() const { return m_held; }

private:
    int m_fd = -1;
    bool m_held = false;
};

// The sending end, held by a starting process.
class InstanceConnection {
public:
    // Connects to the channel called name in folder. nullopt when no instance listens there: no
    // such name, a socket left behind by an instance that ended (removed on the way), a refusal,
    // or a listener of another user.
    static std::optional<InstanceConnection> Connect(const std::string& folder, const std::string& name);

    InstanceConnection(InstanceConnection&& other) noexcept;
    InstanceConnection& operator=(InstanceConnection&&) = delete;
    ~InstanceConnection();

    // Sends the message and closes the connection; false when it could not be written.
    bool Send(const HandOffMessage& message);

private:
    explicit InstanceConnection(int fd) : m_fd(fd) {}
    int m_fd;
};

// True when name can be a channel's file name (no folder parts, nothing hidden).
bool IsChannelName(const std::string& name);

}  // namespace platform
