#pragma once
// Conversions between the encodings that shortcut files use and the UTF-8 of this program.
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

// An unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

// Strings in a Windows "ANSI" code page: read as Windows-1252, the code page of Western systems.
std::string Windows1252ToUtf8(std::span<const std::uint8_t> bytes);

}  // namespace platform
