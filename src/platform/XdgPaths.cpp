/*
 * Finds the user's base directories by reading the environment anew at each call, and builds the
 * defaults on the home directory; nothing is created or checked on disk.
 */
#include "platform/XdgPaths.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

namespace platform {
namespace {

std::string HomeDir() {
    // An empty HOME counts as unset; the user database comes next, and "/" last, so the result is
    // never missing.
    if (const char* home = std::getenv("HOME"); home && *home) return home;
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_dir) return pw->pw_dir;
    return "/";
}

// The base-directory scheme ignores relative values.
std::string AbsoluteEnv(const char* name) {
    const char* value = std::getenv(name);
    // An empty value fails this test too and is treated like an unset one.
    if (value && value[0] == '/') return value;
    return {};
}

}  // namespace

std::string ConfigHome() {
    std::string dir = AbsoluteEnv("XDG_CONFIG_HOME");
    return dir.empty() ? HomeDir() + "/.config" : dir;
}

std::string DataHome() {
    std::string dir = AbsoluteEnv("XDG_DATA_HOME");
    return dir.empty() ? HomeDir() + "/.local/share" : dir;
}

std::string CacheHome() {
    std::string dir = AbsoluteEnv("XDG_CACHE_HOME");
    return dir.empty() ? HomeDir() + "/.cache" : dir;
}

std::string RuntimeDir() { return AbsoluteEnv("XDG_RUNTIME_DIR"); }

}  // namespace platform
