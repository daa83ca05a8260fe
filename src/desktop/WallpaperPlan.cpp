/*
 * Works out what showing a wallpaper takes on each desktop, without calling any of them. The
 * session's environment variables become SessionFacts, from which WallpaperBackendsFor builds the
 * ordered list of backends to try. The other functions put the file and the tile choice into the
 * form a backend needs: GSettings keys, XFCE property pairs, a Plasma script or a finished screen
 * picture. No state is kept between calls.
 */
#include "desktop/WallpaperPlan.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace desktop {

namespace {

// Compares whole names between colons, ignoring case. For "ubuntu:GNOME" and wanted "GNOME", the
// first name has 6 characters against 5 and is skipped, the second matches. A longer name that
// merely contains the wanted one does not count.
bool SessionNames(const std::string& currentDesktop, std::string_view wanted) {
    std::string_view rest = currentDesktop;
    while (!rest.empty()) {
        const std::size_t colon = rest.find(':');
        const std::string_view name = rest.substr(0, colon);
        if (name.size() == wanted.size()) {
            bool same = true;
            for (std::size_t i = 0; i < name.size() && same; ++i)
                same = std::tolower(static_cast<unsigned char>(name[i])) ==
                       std::tolower(static_cast<unsigned char>(wanted[i]));
            if (same) return true;
        }
        // The last name has no colon after it and has been compared by now. Going on would add 1
        // to npos, which wraps to 0, so nothing would be removed and the loop would not end.
        if (colon == std::string_view::npos) break;
        rest.remove_prefix(colon + 1);
    }
    return false;
}

// A variable that is set but empty counts as not set.
bool EnvironmentSet(const char* name) {
    const char* value = std::getenv(name);
    return value && *value;
}

// A std::string must not be built from a null pointer, so an unset variable becomes empty text.
std::string EnvironmentText(const char* name) {
    const char* value = std::getenv(name);
    return value ? value : "";
}

// A JavaScript string literal holding text.
std::string ScriptString(const std::string& text) {
    std::string literal = "\"";
    for (const char c : text) {
        // Where char is signed, the bytes of a UTF-8 letter are negative and would pass the
        // control character test below; as unsigned values they are copied unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            literal += '\\';
            literal += c;
        } else if (byte < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
            literal += escaped;
        } else {
            literal += c;
        }
    }
    return literal + "\"";
}

// The leading slash makes the match cover a whole last path component.
constexpr std::string_view kImageSuffix = "/last-image";

}  // namespace

SessionFacts SessionFactsFromEnvironment() {
    return {EnvironmentText("XDG_CURRENT_DESKTOP"), EnvironmentText("XDG_SESSION_TYPE"), EnvironmentSet("DISPLAY"),
            EnvironmentSet("WAYLAND_DISPLAY")};
}

std::vector<WallpaperBackend> WallpaperBackendsFor(const SessionFacts& session) {
    // Gnome is in every list; whether its schema exists shows when it is tried.
    std::vector<WallpaperBackend> backends{WallpaperBackend::Gnome};
    if (SessionNames(session.currentDesktop, "MATE")) backends.push_back(WallpaperBackend::Mate);
    if (SessionNames(session.currentDesktop, "X-Cinnamon") || SessionNames(session.currentDesktop, "Cinnamon"))
        backends.push_back(WallpaperBackend::Cinnamon);
    if (SessionNames(session.currentDesktop, "XFCE")) backends.push_back(WallpaperBackend::Xfce);
    if (SessionNames(session.currentDesktop, "KDE")) backends.push_back(WallpaperBackend::Plasma);
    // The portal's own back ends on those desktops write the very settings set here (or GNOME's,
    // which they do not read), after a preview the user never asked for.
    const bool settingsOfItsOwn = backends.size() > 1 || SessionNames(session.currentDesktop, "GNOME");
    // "XFCE" gives Gnome and Xfce, so the size is 2 and the portal is left out. "GNOME" adds
    // nothing to the list, hence its separate name test above. An unlisted desktop gets Gnome and
    // then Portal.
    if (!settingsOfItsOwn) backends.push_back(WallpaperBackend::Portal);
    // Under Wayland an X server is only there for older programs; its root is never seen.
    if (session.x11Display && !session.waylandDisplay && session.sessionType != "wayland")
        backends.push_back(WallpaperBackend::XRoot);
    return backends;
}

SchemaValues GSettingsWallpaperValues(WallpaperBackend backend, const std::string& path, const std::string& uri,
                                      bool tile) {
    // In these schemas "wallpaper" is the option that tiles.
    const std::string options = tile ? "wallpaper" : "centered";
    switch (backend) {
    case WallpaperBackend::Gnome:
        return {"org.gnome.desktop.background",
                {{"picture-uri", uri}, {"picture-uri-dark", uri}, {"picture-options", options}}};
    case WallpaperBackend::Mate:
        // MATE's key takes a plain path where the other two schemas take a URI.
        return {"org.mate.background", {{"picture-filename", path}, {"picture-options", options}}};
    case WallpaperBackend::Cinnamon:
        return {"org.cinnamon.desktop.background", {{"picture-uri", uri}, {"picture-options", options}}};
    default:
        // Backends without a GSettings schema get an empty one; Try does not send them here.
        return {};
    }
}

std::vector<XfceBackdrop> XfceBackdrops(const std::vector<std::string>& propertyNames) {
    std::vector<XfceBackdrop> backdrops;
    for (const std::string& name : propertyNames) {
        // A name that is nothing but the suffix has no monitor part in front and is skipped too.
        if (name.size() <= kImageSuffix.size() || !name.ends_with(kImageSuffix)) continue;
        // Cuts the 11 characters of the suffix and puts the style name in their place:
        // "/backdrop/a/last-image" is paired with "/backdrop/a/image-style".
        backdrops.push_back({name, name.substr(0, name.size() - kImageSuffix.size()) + "/image-style"});
    }
    return backdrops;
}

// The config group is selected before the writeConfig calls because they write into the current
// group. ScriptString keeps a quote or backslash in uri from ending the literal early.
std::string PlasmaWallpaperScript(const std::string& uri, bool tile) {
    // FillMode is Qt Quick's Image.fillMode: 3 Tile, 6 Pad (the picture centred at its size).
    return "var all = desktops();\n"
           "for (var i = 0; i < all.length; i++) {\n"
           "    var d = all[i];\n"
           "    d.wallpaperPlugin = \"org.kde.image\";\n"
           "    d.currentConfigGroup = [\"Wallpaper\", \"org.kde.image\", \"General\"];\n"
           "    d.writeConfig(\"Image\", " +
           ScriptString(uri) +
           ");\n"
           "    d.writeConfig(\"FillMode\", " +
           std::string(tile ? "3" : "6") +
           ");\n"
           "}\n";
}

platform::RgbPicture ComposeScreenPicture(const picobject::Image& picture, int width, int height, bool tile) {
    platform::RgbPicture screen{width, height,
                                std::vector<std::uint8_t>(static_cast<std::size_t>(width) * height * 3, 0)};
    // The buffer starts as zeros, so a picture that cannot be drawn leaves a black screen.
    if (picture.empty() || picture.bits != 24 || width <= 0 || height <= 0) return screen;
    // Screen position of the picture's top left corner.
    const int left = tile ? 0 : (width - picture.width) / 2;
    // Negative when the picture is larger, which crops it evenly: height 1080 and picture height
    // 1200 give -60, so screen row 0 shows picture row 60. With picture height 480 it is 300, and
    // rows 0 to 299 stay black.
    const int top = tile ? 0 : (height - picture.height) / 2;
    for (int y = 0; y < height; ++y) {
        int sy = y - top;
        // top is 0 when tiling, so sy is not negative and the remainder is a valid row.
        if (tile) sy %= picture.height;
        if (sy < 0 || sy >= picture.height) continue;
        const std::uint8_t* row = picture.row(sy);
        std::uint8_t* out = screen.rgb.data() + static_cast<std::size_t>(y) * width * 3;
        for (int x = 0; x < width; ++x, out += 3) {
            int sx = x - left;
            if (tile) sx %= picture.width;
            if (sx < 0 || sx >= picture.width) continue;
            const std::uint8_t* bgr = row + static_cast<std::size_t>(sx) * 3;
            // The picture stores blue first, the screen picture red first.
            out[0] = bgr[2];
            out[1] = bgr[1];
            out[2] = bgr[0];
        }
    }
    return screen;
}

}  // namespace desktop
