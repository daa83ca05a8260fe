// Broken and hostile shortcut files: never a crash, always two empty strings. Runs under
// AddressSanitizer and UBSan too.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>

#include "platform/ShellLink.h"
#include "platform/TextEncoding.h"
#include "platform/WindowsShortcuts.h"
#include "support/TempFolder.h"

namespace {

using platform::ResolveShortcut;

std::vector<std::uint8_t> OwnShortcut(const TempFolder& dir) {
    const std::string lnk = dir / "own.lnk";
    EXPECT_TRUE(platform::CreateShortcut("/home/ana/Фото/été.jpg", lnk));
    std::ifstream in(lnk, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

void ExpectUnreadable(const std::string& lnk) {
    const auto read = ResolveShortcut(lnk);
    EXPECT_EQ(read.path, "");
    EXPECT_EQ(read.fileName, "");
}

// Whatever damaged bytes give, the result is consistent: valid UTF-8, the name ends the path.
void ExpectConsistent(const std::string& lnk) {
    const auto read = ResolveShortcut(lnk);
    EXPECT_TRUE(platform::Utf8ToUtf16(read.path).has_value());
    EXPECT_TRUE(read.path.ends_with(read.fileName));
    if (read.path.empty()) {
        EXPECT_EQ(read.fileName, "");
    }
}

TEST(ShellLinkMalformed, EveryTruncationIsUnreadable) {
    TempFolder dir;
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> goods = {{"own", OwnShortcut(dir)}};
    for (const WindowsShortcut& s : WindowsShortcuts()) goods.emplace_back(s.name, s.bytes.bytes());
    const std::string lnk = dir / "cut.lnk";
    for (const auto& [name, bytes] : goods) {
        for (std::size_t length = 0; length < bytes.size(); ++length) {
            SCOPED_TRACE(name + " cut to " + std::to_string(length));
            WriteFile(lnk, {bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length)});
            ExpectUnreadable(lnk);
        }
        WriteFile(lnk, bytes);
        EXPECT_NE(ResolveShortcut(lnk).path, "") << name;
    }
}

// One field of a good Windows shortcut set to a value that points outside its structure.
TEST(ShellLinkMalformed, SizesAndOffsetsOutsideTheirStructure) {
    const struct {
        const char* fixture;
        const char* field;
        std::uint32_t value;
    } cases[] = {
        {"xp-file", "HeaderSize", 0x4D},
        {"xp-file", "LinkFlags", 0x0008009B | 0x20},    // HasArguments: a string past the end
        {"xp-file", "IDListSize", 0xFFFF},               // the list is far longer than the file
        {"xp-file", "IDListSize", 0x10},                 // the items run past the list
        {"xp-file", "LinkInfoSize", 0xFFFFFFF0},         // larger than the file
        {"xp-file", "LinkInfoSize", 0x18},               // smaller than its header
        {"xp-file", "LinkInfoSize", 0x30},               // cuts the strings it points at
        {"xp-file", "LinkInfoHeaderSize", 0x20},         // neither 0x1C nor at least 0x24
        {"xp-file", "LinkInfoHeaderSize", 0x40},         // larger than the LinkInfo
        {"xp-file", "VolumeIDOffset", 0x3C},             // at the end of the LinkInfo
        {"xp-file", "VolumeIDOffset", 0x08},             // inside the LinkInfo header
        {"xp-file", "VolumeIDSize", 0x10},               // the format requires more
        {"xp-file", "VolumeIDSize", 0x1000},             // past the LinkInfo
        {"xp-file", "VolumeLabelOffset", 0x11},          // past the VolumeID
        {"xp-file", "LocalBasePathOffset", 0x3C},        // at the end of the LinkInfo
        {"xp-file", "LocalBasePathOffset", 0xFFFFFFFF},
        {"xp-file", "LocalBasePathOffset", 0x04},        // inside the header
        {"xp-file", "CommonPathSuffixOffset", 0x3C},
        {"xp-file", "RelativePath", 0x7FFF},             // character count past the end
        {"xp-file", "TrackerBlockSize", 0x61},           // block past the end
        {"xp-file", "TrackerBlockSize", 0x5},            // a block too small for its signature
        {"xp-file", "TrackerBlockSize", 0xFFFFFFFF},
        {"unicode", "LocalBasePathOffsetUnicode", 0x24 + 0x1000},
        {"unicode", "LocalBasePathOffsetUnicode", 0x10}, // inside the header
        {"unicode", "CommonPathSuffixOffsetUnicode", 0xFFFFFFFE},
        {"unicode", "VolumeLabelOffsetUnicode", 0x100},  // past the VolumeID
        {"unicode", "NameString", 0xFFFF},
        {"unicode", "KnownFolderBlockSize", 0x7},
        {"ansi-suffix", "LinkInfoHeaderSize", 0x24},     // its "Unicode offsets" are VolumeID fields
        {"ansi-suffix", "NameString", 11},
        {"idlist-relative", "RelativePath", 14},
    };
    TempFolder dir;
    const std::string lnk = dir / "bad.lnk";
    const auto fixtures = WindowsShortcuts();
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.fixture) + " " + c.field + " = " + std::to_string(c.value));
        const auto it = std::find_if(fixtures.begin(), fixtures.end(),
                                     [&](const WindowsShortcut& s) { return s.name == c.fixture; });
        ASSERT_NE(it, fixtures.end());
        LinkBytes bytes = it->bytes;
        const std::size_t at = bytes.At(c.field);
        if (std::string(c.field) == "IDListSize" || std::string(c.field) == "RelativePath" ||
            std::string(c.field) == "NameString") {
            // 16-bit fields: patch two bytes, keep the next two.
            std::vector<std::uint8_t> raw = bytes.bytes();
            raw.at(at) = static_cast<std::uint8_t>(c.value);
            raw.at(at + 1) = static_cast<std::uint8_t>(c.value >> 8);
            WriteFile(lnk, raw);
        } else {
            bytes.PatchU32(at, c.value);
            WriteFile(lnk, bytes.bytes());
        }
        ExpectUnreadable(lnk);
    }
}

// A size below 4 is the terminal block itself, whatever its value; 4 to 7 is a broken block.
TEST(ShellLinkMalformed, TerminalBlockValues) {
    TempFolder dir;
    const std::string lnk = dir / "end.lnk";
    const WindowsShortcut s = WindowsShortcuts().front();
    for (std::uint32_t value = 0; value < 8; ++value) {
        SCOPED_TRACE(value);
        LinkBytes bytes = s.bytes;
        bytes.PatchU32(bytes.At("TerminalBlock"), value);
        WriteFile(lnk, bytes.bytes());
        EXPECT_EQ(ResolveShortcut(lnk).path, value < 4 ? s.expectedPath : "");
    }
}

TEST(ShellLinkMalformed, RandomBytes) {
    TempFolder dir;
    const std::string lnk = dir / "random.lnk";
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 500; ++round) {
        std::vector<std::uint8_t> bytes(std::uniform_int_distribution<std::size_t>(0, 700)(random));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        WriteFile(lnk, bytes);
        ExpectUnreadable(lnk);
    }
    // Random damage to good files reaches every structure behind a valid header.
    const auto fixtures = WindowsShortcuts();
    for (int round = 0; round < 3000; ++round) {
        std::vector<std::uint8_t> bytes = fixtures[round % fixtures.size()].bytes.bytes();
        const int flips = std::uniform_int_distribution<int>(1, 4)(random);
        for (int k = 0; k < flips; ++k) {
            const auto at = std::uniform_int_distribution<std::size_t>(0x14, bytes.size() - 1)(random);
            bytes[at] = static_cast<std::uint8_t>(byte(random));
        }
        WriteFile(lnk, bytes);
        ExpectConsistent(lnk);
    }
}

TEST(ShellLinkMalformed, FilesThatAreNoShortcuts) {
    TempFolder dir;
    // A GIF: header, screen descriptor, no image; and a text file.
    const std::string gif = dir / "picture.gif";
    WriteFile(gif, {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
    const std::string text = dir / "notes.txt";
    std::ofstream(text) << "L is the first letter of this line, as in a shortcut\n";
    const std::string empty = dir / "empty.lnk";
    WriteFile(empty, {});
    const std::string fifo = dir / "pipe.lnk";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {gif, text, empty, fifo, dir.path(), dir / "missing.lnk"}) {
        SCOPED_TRACE(path);
        ExpectUnreadable(path);
    }
}

// Trailing bytes after the terminal block are allowed, up to the 1 MiB limit of a shortcut.
TEST(ShellLinkMalformed, SizeLimit) {
    TempFolder dir;
    const WindowsShortcut s = WindowsShortcuts().front();
    std::vector<std::uint8_t> bytes = s.bytes.bytes();
    bytes.resize(1 << 20, 0);
    WriteFile(dir / "limit.lnk", bytes);
    EXPECT_EQ(ResolveShortcut(dir / "limit.lnk").path, s.expectedPath);
    bytes.push_back(0);
    WriteFile(dir / "over.lnk", bytes);
    ExpectUnreadable(dir / "over.lnk");
}

}  // namespace
