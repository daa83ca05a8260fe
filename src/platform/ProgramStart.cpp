#include "platform/ProgramStart.h"

#include <poll.h>
#include <pthread.h>
#include <signal.h>
#include <spawn.h>
#include <sys/eventfd.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cerrno>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/OwnEnvironment.h"

namespace platform {
namespace {

// Collects the ends of the programs started here as they come, on a thread of its own, so no
// zombie stays behind when nothing else is started afterwards. Only those children are waited
// for (by pid), so children of the toolkit or of other code are never taken from them.
class Reaper {
public:
    ~Reaper() {
        if (!m_thread.joinable()) return;
        {
            std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        Wake();
        m_thread.join();
        std::lock_guard lock(m_mutex);
        for (const Child& child : m_children)
            if (child.pidfd >= 0) ::close(child.pidfd);
        if (m_wake >= 0) ::close(m_wake);
    }

    void Add(pid_t pid) {
        std::lock_guard lock(m_mutex);
        // Without pidfds (an old kernel) the thread looks every 100 ms instead.
        m_children.push_back({pid, static_cast<int>(::syscall(SYS_pidfd_open, pid, 0))});
        if (!m_thread.joinable()) {
            m_wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
            m_thread = std::thread(&Reaper::Run, this);
        }
        Wake();
    }

    std::size_t Reap() {
        std::lock_guard lock(m_mutex);
        return ReapLocked();
    }

private:
    struct Child {
        pid_t pid;
        int pidfd;
    };

    std::size_t ReapLocked() {
        std::erase_if(m_children, [](const Child& child) {
            if (::waitpid(child.pid, nullptr, WNOHANG) == 0) return false;
            if (child.pidfd >= 0) ::close(child.pidfd);
            return true;
        });
        return m_children.size();
    }

    void Wake() {
        const std::uint64_t one = 1;
        if (m_wake >= 0 && ::write(m_wake, &one, sizeof one) < 0 && errno != EAGAIN) return;
    }

    void Run() {
        // A thread takes its starter's name (a scan worker's, say): this one is no scan worker.
        ::pthread_setname_np(::pthread_self(), "kalidrome-reap");
        for (;;) {
            std::vector<pollfd> fds{{m_wake, POLLIN, 0}};
            int timeout = -1;
            {
                std::lock_guard lock(m_mutex);
                if (m_stop) return;
                ReapLocked();
                for (const Child& child : m_children) {
                    if (child.pidfd >= 0)
                        fds.push_back({child.pidfd, POLLIN, 0});
                    else
                        timeout = 100;
                }
            }
            if (::poll(fds.data(), fds.size(), timeout) > 0 && (fds[0].revents & POLLIN)) {
                std::uint64_t count;
                while (::read(m_wake, &count, sizeof count) < 0 && errno == EINTR) {
                }
            }
        }
    }

    std::mutex m_mutex;  // guards everything below but m_thread
    std::vector<Child> m_children;
    int m_wake = -1;
    bool m_stop = false;
    std::thread m_thread;
};

Reaper& TheReaper() {
    static Reaper reaper;
    return reaper;
}

// posix_spawn(p) of program with argv (argv[0] the program), in workingFolder unless it is empty.
// Returns the pid, or -1 with errno set.
pid_t Spawn(const std::string& program, std::vector<std::string> arguments, const std::string& workingFolder,
            bool searchPath) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    if (!workingFolder.empty()) posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // The caller may be a thread with signals blocked; the program starts with none blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = EnvironmentForPrograms();
    std::vector<char*> envp;
    for (std::string& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    pid_t pid = -1;
    const int error = (searchPath ? posix_spawnp : posix_spawn)(&pid, program.c_str(), &actions, &attributes,
                                                                 argv.data(), envp.data());
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

// Waits for the end of pid, with its wait status in status. Once giveUp() is true (asked every few
// milliseconds) the program is left to the reaper and the result is false.
bool WaitForEnd(pid_t pid, const std::function<bool()>& giveUp, int& status) {
    for (;;) {
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        if (done == pid) return true;
        if (done < 0 && errno != EINTR) return false;
        if (giveUp()) {
            TheReaper().Add(pid);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

}  // namespace

bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder) {
    const pid_t pid = Spawn(program, {program, argument}, workingFolder, false);
    if (pid < 0) return false;
    TheReaper().Add(pid);
    return true;
}

bool RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                std::chrono::milliseconds timeout) {
    std::vector<std::string> argv{program};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    const pid_t pid = Spawn(program, std::move(argv), {}, true);
    if (pid < 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    int status = 0;
    return WaitForEnd(pid, [deadline] { return std::chrono::steady_clock::now() >= deadline; }, status) &&
           WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

bool StartProgramAndWait(const std::string& program, const std::string& argument, const std::string& workingFolder,
                         const std::function<bool()>& stopped) {
    const pid_t pid = Spawn(program, {program, argument}, workingFolder, false);
    if (pid < 0) return false;
    int status = 0;
    WaitForEnd(pid, stopped, status);
    return true;
}

std::size_t ReapStartedPrograms() { return TheReaper().Reap(); }

}  // namespace platform
