/*
 * Checks the conversions between UTF-8, UTF-16, Windows-1252 and raw path bytes, and the cleaning
 * of text for display. Strict decoding refuses a malformed string as a whole, while the path pair
 * carries each undecodable byte through a lone low surrogate and back. Display text is one-way:
 * what cannot be decoded turns into U+FFFD, written here as the bytes EF BF BD.
 */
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

// A byte that is not part of valid UTF-8 becomes 0xDC00 plus its value, so 0xE9 gives 0xDCE9. An
// encoded surrogate is escaped byte by byte too.
TEST(TextEncoding, PathsKeepEveryByteThroughUtf16) {
    const struct {
        const char* what;
        std::string path;
        std::u16string units;
    } cases[] = {
        {"UTF-8", "/p/été/日.jpg", u"/p/été/日.jpg"},
        {"Latin-1 name", "/p/\xE9t\xE9.jpg", u"/p/\xDCE9t\xDCE9.jpg"},
        {"lone continuation", "a\x80" "b", u"a\xDC80" "b"},
        {"cut sequence", "\xE6\x97", u"\xDCE6\xDC97"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xDCED\xDCA0\xDC80"},
        {"four bytes", "😀", u"\xD83D\xDE00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(PathToUtf16(c.path), c.units);
        EXPECT_EQ(Utf16ToPath(c.units), c.path);
    }
}

TEST(TextEncoding, Utf16ToPathReplacesOtherUnpairedSurrogates) {
    EXPECT_EQ(Utf16ToPath(u"a\xD83D"), "a\xEF\xBF\xBD");
    // The literal is split because b is a hex digit and would otherwise extend the \x escape.
    EXPECT_EQ(Utf16ToPath(u"\xDE00" "b"), "\xEF\xBF\xBD" "b");
    // 0xDC7F lies just below 0xDC80, the lowest unit that stands for a raw byte, so it is replaced
    // and not turned into 0x7F.
    EXPECT_EQ(Utf16ToPath(u"\xDC7F"), "\xEF\xBF\xBD");
}

TEST(TextEncoding, ShownTextReplacesWhatCannotBeShown) {
    const std::string r = "\xEF\xBF\xBD";
    const struct {
        const char* what;
        std::string raw, shown, oneLine;
    } cases[] = {
        {"UTF-8 kept", "été 日.jpg", "été 日.jpg", "été 日.jpg"},
        {"Latin-1 bytes", "\xE9t\xE9.jpg", r + "t" + r + ".jpg", r + "t" + r + ".jpg"},
        {"lone continuation", "a\x80" "b", "a" + r + "b", "a" + r + "b"},
        {"cut sequence at the end", "x\xE6\x97", "x" + r + r, "x" + r + r},
        {"line break", "new\nline", "new\nline", "new" + r + "line"},
        {"tab and C1 control", "a\tb\xC2\x85", "a\tb\xC2\x85", "a" + r + "b" + r},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShownText(c.raw), c.shown);
        EXPECT_EQ(OneLineText(c.raw), c.oneLine);
    }
}

TEST(TextEncoding, Windows1252) {
    // 0x81 has no character in Windows-1252 and passes through as U+0081, which is C2 81 in UTF-8.
    const std::uint8_t bytes[] = {'C', 'a', 'f', 0xE9, ' ', 0x80, 0x9F, 0x81, 0xFF};
    EXPECT_EQ(Windows1252ToUtf8(bytes), "Café €Ÿ\xC2\x81ÿ");
}

}  // namespace
