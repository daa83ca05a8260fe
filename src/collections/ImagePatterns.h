#pragma once
// The pattern table by which the scan and the transfer recognise shortcuts and images in a path.
#include <array>
#include <cstddef>
#include <string_view>

namespace collections {

// [0] lists a folder; [1] shortcut files; [2..] the image types, the six first, the later ones
// after them. Tried in this order, each as a substring of a path (not as its extension), without
// regard to ASCII case (".svg" finds ".svgz" too).
inline constexpr std::array<std::string_view, 15> g_imagePatterns = {
    "*", ".lnk", ".bmp", ".gif", ".jpg", ".tif", ".pcx", ".tga", ".png", ".webp", ".avif", ".heic", ".heif", ".jxl", ".svg"};
inline constexpr std::size_t kShortcutPattern = 1;
inline constexpr std::size_t kFirstImagePattern = 2;

// Whether pattern occurs in text, ASCII letters compared without case.
bool ContainsPattern(std::string_view text, std::string_view pattern);
// Whether one of the image patterns [2..] occurs in text.
bool ContainsImagePattern(std::string_view text);

}  // namespace collections
