#pragma once
// What making a picture the wallpaper means on each desktop, decided without a display: which
// desktops to try, the settings each one gets, and the root window's picture.
#include <string>
#include <utility>
#include <vector>

#include "picobject/Image.h"
#include "platform/RootWindowPicture.h"

namespace desktop {

enum class WallpaperBackend {
    Gnome,     // org.gnome.desktop.background: GNOME and the desktops that read its settings
    Mate,      // org.mate.background
    Cinnamon,  // org.cinnamon.desktop.background
    Xfce,      // xfconf, channel xfce4-desktop
    Plasma,    // the Plasma shell's desktop script
    Portal,    // the desktop portal's Wallpaper interface: every other desktop, Wayland's above all
    XRoot,     // the X root window's background pixmap
};

// What the session says about itself.
struct SessionFacts {
    std::string currentDesktop;  // $XDG_CURRENT_DESKTOP: names separated by ':'
    std::string sessionType;     // $XDG_SESSION_TYPE
    bool x11Display = false;     // $DISPLAY is set
    bool waylandDisplay = false; // $WAYLAND_DISPLAY is set
};
SessionFacts SessionFactsFromEnvironment();

// The backends to try, in order. GNOME's settings are tried wherever the schema is installed;
// the other desktops only when the session names them; the desktop portal when it names none of
// those five; the root window on every X11 session.
// Whether a desktop's settings are really there is found out when it is tried.
std::vector<WallpaperBackend> WallpaperBackendsFor(const SessionFacts& session);

// A GSettings backend's schema and its keys for the wallpaper file (a path and its file:// URI).
struct SchemaValues {
    std::string schema;
    std::vector<std::pair<std::string, std::string>> values;
};
SchemaValues GSettingsWallpaperValues(WallpaperBackend backend, const std::string& path, const std::string& uri,
                                      bool tile);

// XFCE: the channel, where the monitors' backdrops live, and the style numbers it knows.
inline constexpr char kXfceChannel[] = "xfce4-desktop";
inline constexpr char kXfceBackdropBase[] = "/backdrop";
inline constexpr int kXfceCentered = 1, kXfceTiled = 2;
struct XfceBackdrop {
    std::string imageProperty;  // .../last-image
    std::string styleProperty;  // .../image-style beside it
};
// One backdrop for every property that names a monitor's image ("/last-image" at the end).
std::vector<XfceBackdrop> XfceBackdrops(const std::vector<std::string>& propertyNames);

// The Plasma shell script that puts uri on every desktop, centred or tiled.
std::string PlasmaWallpaperScript(const std::string& uri, bool tile);

// The root window's picture of width x height: the picture (24 bits) centred on black, cropped
// when larger, or tiled from the top left corner.
platform::RgbPicture ComposeScreenPicture(const picobject::Image& picture, int width, int height, bool tile);

}  // namespace desktop
