#pragma once
// Conversions between the encodings that shortcut files use and the UTF-8 of this program, and
// the shown form of text that may hold a file name's raw bytes.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace platform {

bool IsAscii(std::string_view text);

// Nothing when text is not well-formed UTF-8 (overlong forms, surrogates and code points above
// U+10FFFF included).
std::optional<std::u16string> Utf8ToUtf16(std::string_view text);

// A file name is bytes: those that are not UTF-8 are kept through UTF-16 as lone surrogates
// U+DC80..U+DCFF, so that Utf16ToPath(PathToUtf16(path)) == path for every path. Any other
// unpaired surrogate becomes U+FFFD.
std::u16string PathToUtf16(std::string_view path);
std::string Utf16ToPath(std::u16string_view units);

// Text fit to be shown: every byte that is not part of well-formed UTF-8 becomes U+FFFD, the rest
// stays. OneLineText also replaces control characters (a line break in a file name) for a title
// or a menu label.
std::string ShownText(std::string_view text);
std::string OneLineText(std::string_view text);

// Strings in a Windows "ANSI" code page: read as Windows-1252, the code page of Western systems.
std::string Windows1252ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace platform
