#pragma once
// The shown picture as the desktop wallpaper, centred or tiled: one 24-bit BMP file in the
// program's data folder, recorded in the profile and shown by whatever desktop is running.
#include <optional>
#include <string>

namespace platform {
class ProfileStore;
}

namespace desktop {

// $XDG_DATA_HOME/<exeBaseName>/Wallpaper, where the one wallpaper file lives.
std::string WallpaperFolder(const std::string& dataHome, const std::string& exeBaseName);

// Reads source afresh from disk, converts it to 24 bits and writes it as Wallpaper.bmp in folder
// (made when missing), replacing the old file atomically: a failed write leaves it whole. The
// file's path, or none with error when the source cannot be read or the file not written.
std::optional<std::string> MakeWallpaperBitmap(const std::string& source, const std::string& folder,
                                               std::string& error);

// Records the wallpaper in the profile's desktop section ("Wallpaper" = path, "WallpaperStyle"
// = 1, "TileWallpaper" = "0" or "1"), then shows it on the running desktops (WallpaperPlan.h).
// Nothing changes when path names no file. False, with the first failure in error, when the
// profile or a desktop that answered refused it, or when no desktop could be reached.
bool ApplyWallpaper(platform::ProfileStore& profile, const std::string& path, int tile, std::string& error);

}  // namespace desktop
