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

    // Creates a socket with a fresh name in folder and starts listening.
    InstanceListener(const std::string& folder, Receiver receiver,
                     std::chrono::milliseconds peerTimeout = std::chrono::seconds(2));
    // Stops the thread, waits for it and removes the socket.
    ~InstanceListener();
    InstanceListener(const InstanceListener&) = delete;
    InstanceListener& operator=(const InstanceListener&) = delete;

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
