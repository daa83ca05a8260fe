#pragma once
// The X root window's background: what bare window managers and compositors show as wallpaper.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace platform {

// Rows top-down, 3 bytes (R, G, B) a pixel, no padding.
struct RgbPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rgb;
};

// Asks compose for a picture of the root window's size and makes it the root's background: a
// pixmap kept after the program ends (RetainPermanent), published as _XROOTPMAP_ID and
// ESETROOT_PMAP_ID. The pixmap an earlier setter retained that way is freed. False, with error,
// without an X display, with a picture of another size, or on a screen that is not true colour.
bool SetRootWindowPicture(const std::function<RgbPicture(int width, int height)>& compose, std::string& error);

}  // namespace platform
