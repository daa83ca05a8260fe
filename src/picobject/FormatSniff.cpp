// Recognising a format by its first bytes.
#include <algorithm>
#include <string_view>
#include <vector>

#include "picobject/Codecs.h"
#include "picobject/SvgText.h"

namespace picobject {

using platform::ByteReader;

namespace {

// An XML text whose root is <svg>, or gzip data that unpacks to one (.svgz).
bool LooksLikeSvg(ByteReader& in) {
    std::vector<std::uint8_t> head(kSniffBytes);
    head.resize(in.ReadSome(head.data(), head.size()));
    in.Seek(0);
    if (!IsGzip(head)) return IsSvgText(head);
    std::vector<std::uint8_t> text;
    return Gunzip(head, kSniffBytes, text) != Unpacked::Broken && IsSvgText(text);
}

bool PlausibleTga(const std::uint8_t* h) {
    const unsigned mapType = h[1], type = h[2], mapBits = h[7], bits = h[16];
    const unsigned width = h[12] | (h[13] << 8), height = h[14] | (h[15] << 8);
    if (mapType > 1 || width == 0 || height == 0 || (h[17] & 0xC0)) return false;
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    switch (type & ~8u) {
        case 1: return mapType == 1 && bits == 8;
        case 2: return bits == 15 || bits == 16 || bits == 24 || bits == 32;
        case 3: return bits == 8;
        default: return false;
    }
}

}  // namespace

Format DetectFormat(ByteReader& in) {
    std::uint8_t h[18] = {};
    const std::size_t n = in.ReadSome(h, sizeof h);
    in.Seek(0);
    if (n >= 2 && h[0] == 'B' && h[1] == 'M') return Format::Bmp;
    if (n >= 6 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F' && h[3] == '8') return Format::Gif;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, h)) return Format::Png;
    if (n >= 12 && std::equal(h, h + 4, "RIFF") && std::equal(h + 8, h + 12, "WEBP")) return Format::Webp;
    if (n >= 3 && h[0] == 0xFF && h[1] == 0xD8 && h[2] == 0xFF) return Format::Jpeg;
    static constexpr std::uint8_t kJxlBox[12] = {0, 0, 0, 12, 'J', 'X', 'L', ' ', '\r', '\n', 0x87, '\n'};
    if ((n >= 2 && h[0] == 0xFF && h[1] == 0x0A) || (n >= sizeof kJxlBox && std::equal(kJxlBox, kJxlBox + sizeof kJxlBox, h)))
        return Format::Jxl;
    if (n >= 4 && ((h[0] == 'I' && h[1] == 'I' && h[2] == 42 && h[3] == 0) ||
                   (h[0] == 'M' && h[1] == 'M' && h[2] == 0 && h[3] == 42)))
        return Format::Tiff;
    // Text starts with markup, white space or a byte order mark; .svgz with gzip's signature.
    if (n >= 1 && std::string_view("<\xEF\x1F \t\r\n").find(static_cast<char>(h[0])) != std::string_view::npos &&
        LooksLikeSvg(in))
        return Format::Svg;
    if (n >= 4 && h[0] == 0x0A && h[1] <= 5 && h[2] <= 1 && (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8))
        return Format::Pcx;
    if (n == sizeof h && PlausibleTga(h)) return Format::Tga;
    return Format::None;
}

}  // namespace picobject
