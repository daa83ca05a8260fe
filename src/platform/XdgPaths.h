#pragma once
// The per-user folders of the freedesktop base-directory scheme, read from the environment.
#include <string>

namespace platform {

// $XDG_CONFIG_HOME, else $HOME/.config.
std::string ConfigHome();
// $XDG_DATA_HOME, else $HOME/.local/share.
std::string DataHome();
// $XDG_CACHE_HOME, else $HOME/.cache.
std::string CacheHome();
// $XDG_RUNTIME_DIR when set; else empty (callers choose their own fallback).
std::string RuntimeDir();

}  // namespace platform
