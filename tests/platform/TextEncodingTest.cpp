#include <gtest/gtest.h>

#include "platform/TextEncoding.h"

namespace {

using namespace platform;

TEST(TextEncoding, Utf8ToUtf16AcceptsOnlyWellFormedText) {
    const struct {
        const char* what;
        std::string utf8;
        std::optional<std::u16string> utf16;
    } cases[] = {
        {"ascii", "a/b", u"a/b"},
        {"two bytes", "é", u"é"},
        {"three bytes", "日", u"日"},
        {"four bytes", "😀", u"\xD83D\xDE00"},
        {"highest code point", "\xF4\x8F\xBF\xBF", u"\xDBFF\xDFFF"},
        {"lone continuation", "\x80", std::nullopt},
        {"Latin-1 byte", "caf\xE9", std::nullopt},
        {"overlong slash", "\xC0\xAF", std::nullopt},
        {"overlong three bytes", "\xE0\x80\xAF", std::nullopt},
        {"surrogate", "\xED\xA0\x80", std::nullopt},
        {"above U+10FFFF", "\xF4\x90\x80\x80", std::nullopt},
        {"cut sequence", "\xE6\x97", std::nullopt},
        {"lead without continuation", "\xE6" "a", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Utf8ToUtf16(c.utf8), c.utf16);
    }
}

TEST(TextEncoding, Utf16ToUtf8ReplacesUnpairedSurrogates) {
    EXPECT_EQ(Utf16ToUtf8(u"\xD83D\xDE00/é"), "😀/é");
    EXPECT_EQ(Utf16ToUtf8(u"a\xD83D"), "a\xEF\xBF\xBD");
    EXPECT_EQ(Utf16ToUtf8(u"\xDE00" "b"), "\xEF\xBF\xBD" "b");
}

TEST(TextEncoding, Windows1252) {
    const std::uint8_t bytes[] = {'C', 'a', 'f', 0xE9, ' ', 0x80, 0x9F, 0x81, 0xFF};
    EXPECT_EQ(Windows1252ToUtf8(bytes), "Café €Ÿ\xC2\x81ÿ");
}

}  // namespace
