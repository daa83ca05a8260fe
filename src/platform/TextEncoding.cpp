/*
 * Converts text between UTF-8, UTF-16 and Windows-1252 one code point at a time, keeping nothing
 * between calls. What reads UTF-8 steps through it with DecodeAt, which yields a code point and
 * its byte length or nothing. The callers differ in how they take that nothing: Utf8ToUtf16 gives
 * up, PathToUtf16 escapes the single byte, and Replaced writes U+FFFD. AppendUtf8 and AppendUtf16
 * do the writing and rely on being handed valid code points.
 */
#include "platform/TextEncoding.h"

#include <algorithm>
#include <array>

namespace platform {
namespace {

// Picks one to four bytes by the size of cp and checks nothing, so surrogates and values above
// U+10FFFF must be kept out beforehand. U+20AC takes the three-byte branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

struct Decoded {
    char32_t cp;
    std::size_t length;
};

// The well-formed UTF-8 sequence at text[i] (no overlong forms, surrogates or code points above
// U+10FFFF), or nothing.
std::optional<Decoded> DecodeAt(std::string_view text, std::size_t i) {
    // Needs i < text.size(); the callers' loop conditions see to that.
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = 0;
    char32_t cp = 0;
    char32_t minimum = 0;
    if (lead < 0x80) {
        return Decoded{lead, 1};
    } else if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        return std::nullopt;
    }
    // Comparing with the bytes left refuses a sequence cut off by the end of the text before the
    // loop could read past it.
    if (length > text.size() - i) return std::nullopt;
    for (std::size_t k = 1; k < length; ++k) {
        const auto next = static_cast<unsigned char>(text[i + k]);
        if ((next & 0xC0) != 0x80) return std::nullopt;
        cp = (cp << 6) | (next & 0x3F);
    }
    // The lead byte alone does not rule out every bad form: E0 80 80 decodes to 0, below its
    // minimum of 0x800; ED A0 80 gives the surrogate U+D800; F4 90 80 80 gives 0x110000.
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return std::nullopt;
    return Decoded{cp, length};
}

// Code points from U+10000 up become a surrogate pair. For U+1F600 the remainder is 0xF600: its
// upper bits 0x3D give D83D, its low ten bits 0x200 give DE00.
void AppendUtf16(std::u16string& out, char32_t cp) {
    if (cp >= 0x10000) {
        cp -= 0x10000;
        out.push_back(static_cast<char16_t>(0xD800 | (cp >> 10)));
        out.push_back(static_cast<char16_t>(0xDC00 | (cp & 0x3FF)));
    } else {
        out.push_back(static_cast<char16_t>(cp));
    }
}

// A byte of a path that is not UTF-8 travels in UTF-16 as the lone low surrogate U+DC00 + byte
// (only bytes 0x80..0xFF can be such bytes), as other systems escape undecodable file names.
constexpr char16_t kEscapedByteBase = 0xDC00;

std::string Replaced(std::string_view text, bool controls) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Decoded> one = DecodeAt(text, i);
        const bool control = one && (one->cp < 0x20 || (one->cp >= 0x7F && one->cp < 0xA0));
        if (one && !(controls && control)) {
            out.append(text.substr(i, one->length));
            i += one->length;
        } else {
            AppendUtf8(out, 0xFFFD);
            // A bad byte is skipped alone, so E2 82 followed by "a" gives two U+FFFD and then the
            // "a". A control character is skipped whole: the two bytes of U+0085 become one
            // U+FFFD.
            i += one ? one->length : 1;
        }
    }
    return out;
}

// Windows-1252 bytes 0x80..0x9F; the five bytes the code page leaves undefined map to the C1
// control of the same value, as Windows itself converts them.
constexpr std::array<char16_t, 32> kCp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

}  // namespace

bool IsAscii(std::string_view text) {
    // The cast matters where char is signed: bytes from 0x80 up would be negative there and pass
    // the test. Empty text counts as ASCII.
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::optional<std::u16string> Utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough for any input, as UTF-16 never needs more units than UTF-8 has bytes: four bytes
    // become two units.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const std::optional<Decoded> one = DecodeAt(text, i);
        if (!one) return std::nullopt;
        AppendUtf16(out, one->cp);
        i += one->length;
    }
    return out;
}

std::u16string PathToUtf16(std::string_view path) {
    std::u16string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const std::optional<Decoded> one = DecodeAt(path, i);
        if (one) {
            AppendUtf16(out, one->cp);
            i += one->length;
        } else {
            // Byte 0xFF becomes U+DCFF. No valid text can collide with this, since DecodeAt
            // refuses encoded surrogates: ED B2 80, which would spell U+DC80, is escaped as three
            // separate bytes.
            out.push_back(static_cast<char16_t>(kEscapedByteBase + static_cast<unsigned char>(path[i])));
            ++i;
        }
    }
    return out;
}

std::string Utf16ToPath(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t cp = text[i];
        // Pairs must be tried before escaped bytes, because the low half of a real pair may itself
        // lie in U+DC80..U+DCFF.
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (cp >= kEscapedByteBase + 0x80 && cp <= kEscapedByteBase + 0xFF) {
            // The raw byte goes out as it was, past AppendUtf8, which would turn it into a longer
            // sequence.
            out.push_back(static_cast<char>(cp - kEscapedByteBase));
            continue;
        } else if (cp >= 0xD800 && cp <= 0xDFFF) {
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::string ShownText(std::string_view text) { return Replaced(text, false); }

std::string OneLineText(std::string_view text) { return Replaced(text, true); }

std::string Windows1252ToUtf8(std::span<const std::uint8_t> bytes) {
    std::string out;
    out.reserve(bytes.size());
    for (const std::uint8_t b : bytes) {
        // Outside 0x80..0x9F a byte equals its code point, so 0xE9 becomes U+00E9, while 0x80 is
        // looked up as U+20AC.
        AppendUtf8(out, b >= 0x80 && b <= 0x9F ? kCp1252High[b - 0x80] : char32_t{b});
    }
    return out;
}

}  // namespace platform
