#pragma once
// The channel between the running instance and later starts: a Unix stream socket in a folder
// private to the user. The running instance listens; a later start connects, sends one
// HandOffMessage, waits (briefly) for the instance's acknowledgement and confirms it: a start
// whose message nobody took knows it, and a message whose start gave up is never taken.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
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
// peer never holds up the caller, and every peer is served on its own, so one that stalls never
// holds up another: only peers of the same user are accepted, a message must be complete within
// the timeout and at most kMaxHandOffBytes long, anything else is dropped.
class InstanceListener {
public:
    // Called on the listener's thread, once per message its start confirmed, in that order.
    using Receiver = std::function<void(HandOffMessage)>;

    // Creates a socket called name in folder (a fresh name when empty, or when another live
    // listener holds name) and listens on it. Messages are taken and acknowledged from now on;
    // they wait in the listener until Start. The name is held for the listener's life by a lock
    // file "<name>.owner", so that a socket left there can be proven dead: nobody holds the lock.
    explicit InstanceListener(const std::string& folder,
                              std::chrono::milliseconds peerTimeout = std::chrono::seconds(2),
                              const std::string& name = {});
    // The same, delivering messages at once.
    InstanceListener(const std::string& folder, Receiver receiver,
                     std::chrono::milliseconds peerTimeout = std::chrono::seconds(2),
                     const std::string& name = {});
    // Stops the thread, waits for it and removes the socket.
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

    // From now on receiver gets every message, first those that waited; once only.
    void Start(Receiver receiver);

    bool ok() const { return m_listenFd >= 0; }
    const std::string& Error() const { return m_error; }
    // The socket's file name in its folder: what a later start looks for.
    const std::string& Name() const { return m_name; }

private:
    bool Bind(const std::string& name);
    void Run();
    void Take(HandOffMessage message);

    std::mutex m_mutex;  // guards m_receiver and m_waiting
    Receiver m_receiver;
    std::vector<HandOffMessage> m_waiting;
    int m_ownerFd = -1;
    std::chrono::milliseconds m_peerTimeout;
    std::string m_folder;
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
    // a listener of another user, or anything under the name but a socket of this user's (a
    // symbolic link is never followed).
    static std::optional<InstanceConnection> Connect(const std::string& folder, const std::string& name);

    InstanceConnection(InstanceConnection&& other) noexcept;
    InstanceConnection& operator=(InstanceConnection&&) = delete;
    ~InstanceConnection();

    // Sends the message, waits up to ackTimeout for the instance's acknowledgement, confirms it
    // and closes the connection. True only when the instance took the message; when false, the
    // instance never takes it.
    bool Send(const HandOffMessage& message,
              std::chrono::milliseconds ackTimeout = std::chrono::milliseconds(1500));

private:
    explicit InstanceConnection(int fd) : m_fd(fd) {}
    int m_fd;
};

// True when name can be a channel's file name (no folder parts, nothing hidden).
bool IsChannelName(const std::string& name);

// The channel name of the instances of the executable called exeBase: the same at every start,
// so that starts find each other whatever the settings hold.
std::string FixedChannelName(const std::string& exeBase);

// Removes the channel called name when it is proven dead: it refuses connections, or its owner
// lock is held by nobody. True when nothing is left there.
bool RemoveIfDead(const std::string& folder, const std::string& name);

}  // namespace platform
