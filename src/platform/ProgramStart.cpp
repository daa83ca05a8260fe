#include "platform/ProgramStart.h"

#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

extern char** environ;

namespace platform {
namespace {

constexpr auto kEndPollInterval = std::chrono::milliseconds(5);

// Only the children started here are waited for (by pid), so children of the toolkit or of
// other code are never taken from them.
std::mutex g_startedMutex;
std::vector<pid_t> g_started;

std::size_t ReapLocked() {
    std::erase_if(g_started, [](pid_t pid) { return ::waitpid(pid, nullptr, WNOHANG) != 0; });
    return g_started.size();
}

// The pid of the started program, or -1 with errno set.
pid_t Spawn(const std::string& program, const std::string& argument, const std::string& workingFolder) {
    posix_spawn_file_actions_t actions;
    posix_spawnattr_t attributes;
    if (posix_spawn_file_actions_init(&actions) != 0) return -1;
    if (posix_spawnattr_init(&attributes) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        return -1;
    }
    posix_spawn_file_actions_addchdir_np(&actions, workingFolder.c_str());
    // The caller may be a thread with signals blocked; the program starts with none blocked.
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);

    std::string arg0 = program;
    std::string arg1 = argument;
    char* argv[] = {arg0.data(), arg1.data(), nullptr};
    pid_t pid = -1;
    const int error = posix_spawn(&pid, program.c_str(), &actions, &attributes, argv, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) {
        errno = error;
        return -1;
    }
    return pid;
}

// Leaves pid to the later collection (or collects it now when it has ended).
void CollectLater(pid_t pid) {
    std::lock_guard lock(g_startedMutex);
    g_started.push_back(pid);
    ReapLocked();
}

}  // namespace

bool StartProgram(const std::string& program, const std::string& argument, const std::string& workingFolder) {
    const pid_t pid = Spawn(program, argument, workingFolder);
    const int error = errno;
    if (pid < 0) {
        std::lock_guard lock(g_startedMutex);
        ReapLocked();
        errno = error;
        return false;
    }
    CollectLater(pid);
    return true;
}

bool RunProgram(const std::string& program, const std::string& argument, const std::string& workingFolder,
                const std::function<bool()>& stopped) {
    const pid_t pid = Spawn(program, argument, workingFolder);
    if (pid < 0) return false;
    for (;;) {
        const pid_t ended = ::waitpid(pid, nullptr, WNOHANG);
        if (ended == pid || (ended < 0 && errno != EINTR)) return true;
        if (stopped && stopped()) {
            CollectLater(pid);
            return true;
        }
        std::this_thread::sleep_for(kEndPollInterval);
    }
}

std::size_t ReapStartedPrograms() {
    std::lock_guard lock(g_startedMutex);
    return ReapLocked();
}

}  // namespace platform
