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
    // A file shorter than the sniffing window leaves a shorter head, without zero padding at its
    // end.
    head.resize(in.ReadSome(head.data(), head.size()));
    in.Seek(0);
    if (!IsGzip(head)) return IsSvgText(head);
    std::vector<std::uint8_t> text;
    // The head may hold just the beginning of the gzip data, so an unpacking that stops early will
    // do as long as it is not Broken: the root element stands near the start.
    return Gunzip(head, kSniffBytes, text) != Unpacked::Broken && IsSvgText(text);
}

// A TGA header has no signature, so its fields have to make sense together. Reads h[0] to h[17];
// the caller must have all 18 bytes.
bool PlausibleTga(const std::uint8_t* h) {
    const unsigned mapType = h[1], type = h[2], mapBits = h[7], bits = h[16];
    const unsigned width = h[12] | (h[13] << 8), height = h[14] | (h[15] << 8);
    if (mapType > 1 || width == 0 || height == 0 || (h[17] & 0xC0)) return false;
    if (mapType == 1 && mapBits != 15 && mapBits != 16 && mapBits != 24 && mapBits != 32) return false;
    // Bit 3 marks run-length packing: 10 (packed true colour) becomes 2 and is judged like the
    // unpacked type.
    switch (type & ~8u) {
        case 1: return mapType == 1 && bits == 8;
        case 2: return bits == 15 || bits == 16 || bits == 24 || bits == 32;
        case 3: return bits == 8;
        default: return false;
    }
}

// HEIF's brands: AV1 pictures are AVIF; HEVC ones and files of HEIF's generic brands alone HEIC.
bool AvifBrand(const std::uint8_t* b) {
    return std::equal(b, b + 4, "avif") || std::equal(b, b + 4, "avis") || std::equal(b, b + 4, "avio");
}
bool HeifBrand(const std::uint8_t* b) {
    static constexpr const char* kBrands[] = {"heic", "heix", "heim", "heis", "hevc", "hevx",
                                              "hevm", "hevs", "mif1", "msf1", "miaf"};
    return std::any_of(std::begin(kBrands), std::end(kBrands), [&](const char* brand) { return std::equal(b, b + 4, brand); });
}

// An ISO media file's ftyp box: its major brand decides, else the compatible brands do.
Format HeifFormat(ByteReader& in) {
    std::uint8_t box[64] = {};
    const std::size_t n = in.ReadSome(box, sizeof box);
    in.Seek(0);
    // 16 bytes cover the box header, the major brand at 8 and the minor version at 12; compatible
    // brands start at 16.
    if (n < 16 || !std::equal(box + 4, box + 8, "ftyp")) return Format::None;
    // The big-endian box size, capped at the bytes read. A size of 24 gives compatible brands at
    // 16 and 20; one below 20 leaves the major brand to decide alone.
    const std::size_t size = std::min<std::size_t>(n, (std::size_t{box[0]} << 24) | (box[1] << 16) | (box[2] << 8) | box[3]);
    if (AvifBrand(box + 8)) return Format::Avif;
    bool heif = HeifBrand(box + 8);
    for (std::size_t at = 16; at + 4 <= size; at += 4) {
        if (AvifBrand(box + at)) return Format::Avif;
        // Remembered, not returned: a later AVIF brand still wins, so major brand mif1 with avif
        // among the compatible ones is AVIF.
        heif = heif || HeifBrand(box + at);
    }
    return heif ? Format::Heic : Format::None;
}

}  // namespace

// Leaves the reader at the start for the decoder. Checks with a clear signature come first and the
// loose ones last, so that a guess cannot claim a file with a real signature. Tests on n keep the
// zero filling of a short read from passing as file data.
Format DetectFormat(ByteReader& in) {
    std::uint8_t h[18] = {};
    const std::size_t n = in.ReadSome(h, sizeof h);
    in.Seek(0);
    if (n >= 2 && h[0] == 'B' && h[1] == 'M') return Format::Bmp;
    if (n >= 6 && h[0] == 'G' && h[1] == 'I' && h[2] == 'F' && h[3] == '8') return Format::Gif;
    static constexpr std::uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (n >= sizeof kPng && std::equal(kPng, kPng + sizeof kPng, h)) return Format::Png;
    if (n >= 12 && std::equal(h, h + 4, "RIFF") && std::equal(h + 8, h + 12, "WEBP")) return Format::Webp;
    // An ftyp box settles the matter: with unknown brands the answer is None, and the looser
    // checks below are not tried.
    if (n >= 12 && std::equal(h + 4, h + 8, "ftyp")) return HeifFormat(in);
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
    // 0x0A is also a line feed, which may open an SVG text, so this check follows the SVG one and
    // needs the next three bytes in range too.
    if (n >= 4 && h[0] == 0x0A && h[1] <= 5 && h[2] <= 1 && (h[3] == 1 || h[3] == 2 || h[3] == 4 || h[3] == 8))
        return Format::Pcx;
    if (n == sizeof h && PlausibleTga(h)) return Format::Tga;
    return Format::None;
}

}  // namespace picobject
