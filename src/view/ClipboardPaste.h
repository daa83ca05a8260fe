#pragma once
// The picture another program put on the clipboard, for Ctrl+V: its PNG when it offers one, else
// its BMP.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace view {

// A picture file as the clipboard offered it: its format (kPngFormat or kBmpFormat) and its
// bytes, a BMP's with its file header (see WithBmpFileHeader).
struct OfferedPicture {
    std::string format;
    std::vector<std::uint8_t> bytes;
};

// None when the clipboard holds no picture, or cannot be opened.
std::optional<OfferedPicture> ReadClipboardPicture();

// The bytes as a BMP reader takes them: a packed DIB (a bitmap header without the file header,
// as programs that speak the Windows clipboard offer it) gets its 14-byte file header; anything
// else is left as it is.
std::vector<std::uint8_t> WithBmpFileHeader(std::vector<std::uint8_t> bytes);

}  // namespace view
