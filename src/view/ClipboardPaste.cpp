#include "view/ClipboardPaste.h"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include <cstring>
#include <string_view>

#include "view/ClipboardPicture.h"
#include "view/WaylandClipboard.h"

namespace view {
namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

void PutLe32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

std::optional<std::vector<std::uint8_t>> ReadWithToolkit(const char* format) {
    const wxDataFormat wanted(format);
    if (!wxTheClipboard->IsSupported(wanted)) return std::nullopt;
    wxCustomDataObject data(wanted);
    if (!wxTheClipboard->GetData(data) || data.GetSize() == 0) return std::nullopt;
    const auto* bytes = static_cast<const std::uint8_t*>(data.GetData());
    return std::vector<std::uint8_t>(bytes, bytes + data.GetSize());
}

OfferedPicture Offered(const char* format, std::vector<std::uint8_t> bytes) {
    if (format == std::string_view(kBmpFormat)) bytes = WithBmpFileHeader(std::move(bytes));
    return {format, std::move(bytes)};
}

}  // namespace

std::optional<OfferedPicture> ReadClipboardPicture() {
    if (OnWaylandDisplay()) {
        for (const char* format : {kPngFormat, kBmpFormat})
            if (std::vector<std::uint8_t> bytes = ReadFromWaylandClipboard(format); !bytes.empty())
                return Offered(format, std::move(bytes));
        return std::nullopt;
    }
    wxClipboardLocker open;
    if (!open) return std::nullopt;
    for (const char* format : {kPngFormat, kBmpFormat})
        if (std::optional<std::vector<std::uint8_t>> bytes = ReadWithToolkit(format))
            return Offered(format, std::move(*bytes));
    return std::nullopt;
}

std::vector<std::uint8_t> WithBmpFileHeader(std::vector<std::uint8_t> bytes) {
    constexpr std::size_t kFileHeader = 14;
    if (bytes.size() < 40 || (bytes[0] == 'B' && bytes[1] == 'M')) return bytes;
    const std::uint32_t infoSize = Le32(bytes, 0);
    // The header sizes of BITMAPINFOHEADER, BITMAPV4HEADER and BITMAPV5HEADER.
    if (infoSize != 40 && infoSize != 108 && infoSize != 124) return bytes;
    const unsigned bits = bytes[14] | bytes[15] << 8;
    const std::uint32_t compression = Le32(bytes, 16);
    std::uint32_t colours = Le32(bytes, 32);
    if (colours == 0 && bits <= 8) colours = 1u << bits;
    if (colours > 256) return bytes;
    // BI_BITFIELDS after a plain info header: three masks before the palette.
    const std::uint32_t masks = infoSize == 40 && compression == 3 ? 12 : 0;
    const std::uint32_t pixelsAt = static_cast<std::uint32_t>(kFileHeader) + infoSize + masks + 4 * colours;
    std::vector<std::uint8_t> file(kFileHeader + bytes.size());
    file[0] = 'B';
    file[1] = 'M';
    PutLe32(file, 2, static_cast<std::uint32_t>(file.size()));
    PutLe32(file, 10, pixelsAt);
    std::memcpy(file.data() + kFileHeader, bytes.data(), bytes.size());
    return file;
}

}  // namespace view
