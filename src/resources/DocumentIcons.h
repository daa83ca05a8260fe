#pragma once
// The program's icon and the document icons of its image types (our own artwork): 48x48
// pictures drawn in code.
#include <cstdint>
#include <vector>

namespace res {

// The PNG file of the icon with that index: 0 the program, then the documents (1 BMP, 2 GIF,
// 3 JPG, 4 TIF, 5 PCX, 6 TGA, 7 PNG, 8 WEBP, 9 AVIF, 10 HEIC, 11 JXL, 12 SVG).
std::vector<std::uint8_t> DocumentIconPng(int iconIndex);

}  // namespace res
