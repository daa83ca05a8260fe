#pragma once
// The shown picture as the clipboard offers it: PNG, what Linux programs paste, and BMP, the
// library's own block for programs that take device-independent bitmaps.
#include <cstdint>
#include <optional>
#include <vector>

#include "picobject/PicObject.h"

namespace view {

inline constexpr char kPngFormat[] = "image/png";
inline constexpr char kBmpFormat[] = "image/bmp";

struct ClipboardPicture {
    std::vector<std::uint8_t> png;
    std::vector<std::uint8_t> bmp;  // GetDib's block: the 14-byte file header, then the packed DIB
};

// The picture as it is now (operations included); none when nothing is loaded.
std::optional<ClipboardPicture> MakeClipboardPicture(PicHandle h);

}  // namespace view
