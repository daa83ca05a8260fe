#include "platform/ExecutablePath.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <system_error>

namespace platform {
namespace {

// Set once, before other threads run; read-only afterwards.
std::string g_launcher;

}  // namespace

std::string RunningExecutablePath() {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::string ExecutablePath() { return g_launcher.empty() ? RunningExecutablePath() : g_launcher; }

bool AdoptLauncher(const char* argv0, const std::string& viewerFolder) {
    if (!argv0 || argv0[0] != '/') return false;
    const std::filesystem::path launcher(argv0);
    const std::string self = RunningExecutablePath();
    if (self.empty()) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::canonical(launcher.parent_path(), ec);
    if (ec) return false;
    const std::filesystem::path selfFolder = std::filesystem::path(self).parent_path();
    const std::filesystem::path installed = std::filesystem::canonical(folder / viewerFolder, ec);
    if (folder != selfFolder && (ec || installed != selfFolder)) return false;
    struct stat st;
    if (::stat(argv0, &st) != 0 || !S_ISREG(st.st_mode) || ::access(argv0, X_OK) != 0) return false;
    if (std::filesystem::equivalent(launcher, self, ec) || ec) return false;
    g_launcher = (folder / launcher.filename()).string();
    return true;
}

std::string BaseNameWithoutExtension(const std::string& path) {
    return std::filesystem::path(path).stem().string();
}

}  // namespace platform
