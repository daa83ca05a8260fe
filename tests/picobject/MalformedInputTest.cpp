// Broken and hostile files load as failure, never as a crash or a half-decoded picture. Also run
// under AddressSanitizer and UBSan.
#include <gtest/gtest.h>

#include <filesystem>

#include "CodecTestSupport.h"
#include "PeakAllocation.h"
#include "picobject/ImageError.h"
#include "picobject/ImageFile.h"
#include "picobject/PicObject.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

const char* const kGoodFiles[] = {
    "bmp1.bmp",  "bmp4.bmp",     "bmp8rle.bmp",  "bmp16-565.bmp", "bmp24.bmp",      "bmp32.bmp",
    "pcx8.pcx",  "pcx24.pcx",    "tga8.tga",     "tga8rle.tga",   "tga24rle.tga",   "tga32.tga",
    "gif8.gif",  "gifinterlaced.gif", "jpgbaseline.jpg", "jpgprogressive.jpg", "jpgcmyk.jpg",
    "tif1.tif",  "tif8.tif",     "tif24.tif",    "tif32.tif",     "tif48.tif",      "tifjpeg.tif",
    "tif24strips.tif", "tif48strips.tif",
};

void Put16(Bytes& b, std::size_t at, unsigned v) {
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void Put32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
}

// A BMP with a 40-byte header: `bits` per pixel, `colors` palette entries, then `data`.
Bytes Bmp(int width, int height, int bits, std::uint32_t compression, int colors, const Bytes& data) {
    const std::size_t header = 54 + 4 * static_cast<std::size_t>(colors);
    Bytes b(header + data.size(), 0);
    b[0] = 'B';
    b[1] = 'M';
    Put32(b, 2, static_cast<std::uint32_t>(b.size()));
    Put32(b, 10, static_cast<std::uint32_t>(header));
    Put32(b, 14, 40);
    Put32(b, 18, static_cast<std::uint32_t>(width));
    Put32(b, 22, static_cast<std::uint32_t>(height));
    Put16(b, 26, 1);
    Put16(b, 28, static_cast<unsigned>(bits));
    Put32(b, 30, compression);
    Put32(b, 46, static_cast<std::uint32_t>(colors));
    for (int i = 0; i < colors; ++i) b[54 + 4 * i] = static_cast<std::uint8_t>(40 * i + 20);
    std::copy(data.begin(), data.end(), b.begin() + static_cast<std::ptrdiff_t>(header));
    return b;
}

// An 18-byte Targa header with the given fields, then `rest`.
Bytes Tga(unsigned mapType, unsigned type, unsigned mapLength, unsigned width, unsigned height, unsigned bits,
          const Bytes& rest) {
    Bytes b(18 + rest.size(), 0);
    b[1] = static_cast<std::uint8_t>(mapType);
    b[2] = static_cast<std::uint8_t>(type);
    Put16(b, 5, mapLength);
    b[7] = mapType ? 24 : 0;
    Put16(b, 12, width);
    Put16(b, 14, height);
    b[16] = static_cast<std::uint8_t>(bits);
    std::copy(rest.begin(), rest.end(), b.begin() + 18);
    return b;
}

Bytes Patched(const char* fixture, std::size_t at, const Bytes& with) {
    Bytes b = ReadBytes(FixturePath(fixture));
    std::copy(with.begin(), with.end(), b.begin() + static_cast<std::ptrdiff_t>(at));
    return b;
}

// The offset of a JPEG frame header's height field.
std::size_t JpegSizeField(const Bytes& b) {
    for (std::size_t i = 2; i + 9 < b.size(); ++i)
        if (b[i] == 0xFF && (b[i + 1] == 0xC0 || b[i + 1] == 0xC2)) return i + 5;
    return 0;
}

TEST(MalformedInput, TruncatedFilesFail) {
    for (const char* name : kGoodFiles) {
        const Bytes whole = ReadBytes(FixturePath(name));
        ASSERT_FALSE(whole.empty()) << name;
        const std::size_t n = whole.size();
        for (std::size_t cut : {std::size_t{0}, std::size_t{1}, std::size_t{2}, std::size_t{4}, std::size_t{8},
                                std::size_t{14}, std::size_t{18}, std::size_t{54}, std::size_t{128}, n / 4, n / 2,
                                n * 3 / 5}) {
            if (cut >= n) continue;
            EXPECT_FALSE(LoadImageBytes(std::span(whole.data(), cut))) << name << " cut at " << cut;
        }
        LoadImageBytes(std::span(whole.data(), n - 1));  // may load (a lost trailer byte); must not crash
    }
}

TEST(MalformedInput, HostileHeadersFail) {
    const Bytes jpeg = ReadBytes(FixturePath("jpgbaseline.jpg"));
    const std::size_t sof = JpegSizeField(jpeg);
    ASSERT_NE(sof, 0u);
    const struct {
        const char* what;
        Bytes bytes;
    } kCases[] = {
        {"bmp huge", Bmp(100000, 100000, 24, 0, 0, Bytes(64))},
        {"bmp huge top-down", Bmp(70000, -70000, 32, 0, 0, Bytes(64))},
        {"bmp zero width", Bmp(0, 5, 24, 0, 0, Bytes(64))},
        {"bmp zero height", Bmp(5, 0, 24, 0, 0, Bytes(64))},
        {"bmp depth 7", Bmp(2, 2, 7, 0, 0, Bytes(64))},
        {"bmp index past palette", Bmp(2, 1, 8, 0, 2, {0, 5, 0, 0})},
        {"bmp rle8 index past palette", Bmp(2, 1, 8, 1, 2, {2, 5, 0, 1})},
        {"bmp rle4 index past palette", Bmp(2, 1, 4, 2, 2, {2, 0x13, 0, 1})},
        {"bmp rle8 run below last row", Bmp(2, 1, 8, 1, 2, {2, 1, 0, 0, 2, 1, 0, 1})},
        {"bmp rle8 delta below last row", Bmp(2, 1, 8, 1, 2, {0, 2, 0, 5, 0, 1})},
        {"bmp rle8 without end", Bmp(2, 2, 8, 1, 2, {2, 1})},
        {"bmp rle4 absolute run below", Bmp(4, 1, 4, 2, 2, {0, 0, 0, 4, 0x11, 0x11, 0, 1})},
        {"bmp rle top-down", Bmp(2, -1, 8, 1, 2, {2, 1, 0, 1})},
        {"bmp data offset past end", Patched("bmp24.bmp", 10, {0xFF, 0xFF, 0xFF, 0x7F})},
        {"bmp palette count huge", Patched("bmp8.bmp", 46, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"tga huge", Tga(0, 2, 0, 65535, 65535, 24, Bytes(64))},
        {"tga zero size", Tga(0, 2, 0, 0, 4, 24, Bytes(64))},
        {"tga index past map", Tga(1, 1, 2, 1, 1, 8, {1, 2, 3, 4, 5, 6, 9})},
        {"tga rle past picture", Tga(0, 10, 0, 2, 1, 24, {0x83, 1, 2, 3})},
        {"tga rle raw packet short", Tga(0, 10, 0, 4, 1, 24, {0x03, 1, 2, 3})},
        {"pcx huge", Patched("pcx24.pcx", 8, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"pcx max before min", Patched("pcx24.pcx", 4, {0x10, 0x00, 0x10, 0x00, 0x00, 0x00})},
        {"pcx line too short", Patched("pcx24.pcx", 66, {0x01, 0x00})},
        {"pcx no palette marker", Patched("pcx8.pcx", ReadBytes(FixturePath("pcx8.pcx")).size() - 769, {0x00})},
        {"gif huge screen", Patched("gif8.gif", 6, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"jpeg huge", Patched("jpgbaseline.jpg", sof, {0xFF, 0xFF, 0xFF, 0xFF})},
        {"jpeg zero size", Patched("jpgbaseline.jpg", sof, {0, 0, 0, 0})},
        {"not an image", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '.', '.', '.', '.', '.', '.', '.', '.'}},
    };
    for (const auto& c : kCases) EXPECT_FALSE(LoadImageBytes(c.bytes)) << c.what;
}

// Each kind of damage gets its own class and its cause in words, the codec library's own
// message included where one spoke.
TEST(MalformedInput, FailuresSayWhy) {
    const Bytes jpeg = ReadBytes(FixturePath("jpgbaseline.jpg"));
    const Bytes gif = ReadBytes(FixturePath("gif8.gif"));
    const Bytes tiff = ReadBytes(FixturePath("tif24.tif"));
    const Bytes bmp = ReadBytes(FixturePath("bmp24.bmp"));
    const auto cut = [](const Bytes& b, std::size_t n) { return Bytes(b.begin(), b.begin() + static_cast<std::ptrdiff_t>(n)); };
    Bytes pcxHuge = Patched("pcx24.pcx", 8, {0xFE, 0xFF, 0xFE, 0xFF});
    Put16(pcxHuge, 66, 65535);
    const struct {
        const char* what;
        Bytes bytes;
        ImageErrc code;
        const char* words;
    } kCases[] = {
        {"bmp 100000 x 1, no rows", Bmp(100000, 1, 24, 0, 0, {}), ImageErrc::Truncated,
         "BMP: header says 100000 x 1 but no pixel data follows"},
        {"bmp rows cut", cut(bmp, 100), ImageErrc::Truncated, "BMP: the file ends at byte 100 of 334"},
        {"bmp 7 bits", Bmp(2, 2, 7, 0, 0, Bytes(64)), ImageErrc::Unsupported, "BMP: unsupported depth: 7 bits per pixel"},
        {"bmp compression 7", Bmp(2, 2, 24, 7, 0, Bytes(64)), ImageErrc::Unsupported, "BMP: unsupported compression (7)"},
        {"bmp width INT_MIN", Bmp(INT32_MIN, 2, 24, 0, 0, Bytes(64)), ImageErrc::Corrupt, "size of -2147483648 x 2"},
        {"bmp huge palette", Patched("bmp8.bmp", 46, {0xFF, 0xFF, 0xFF, 0xFF}), ImageErrc::Corrupt,
         "palette of 4294967295 colours for 8 bits per pixel"},
        {"bmp huge", Bmp(100000, 100000, 24, 0, 0, Bytes(64)), ImageErrc::TooLarge,
         "BMP: 100000 x 100000 is larger than the 268-megapixel limit"},
        {"bmp index past palette", Bmp(2, 1, 8, 0, 2, {0, 5, 0, 0}), ImageErrc::Corrupt, "missing from the palette"},
        {"gif 65535 x 65535 screen", Patched("gif8.gif", 6, {0xFF, 0xFF, 0xFF, 0xFF}), ImageErrc::TooLarge,
         "GIF: 65535 x 65535 is larger than the 268-megapixel limit"},
        {"gif cut", cut(gif, gif.size() / 2), ImageErrc::Truncated, "(giflib: "},
        {"jpeg forged 60000 x 60000", Patched("jpgbaseline.jpg", JpegSizeField(jpeg), {0xEA, 0x60, 0xEA, 0x60}),
         ImageErrc::Truncated, "JPEG: header says 60000 x 60000 but"},
        {"jpeg cut", cut(jpeg, jpeg.size() / 2), ImageErrc::Truncated, "(libjpeg: Premature end"},
        {"tiff cut", cut(tiff, tiff.size() * 3 / 5), ImageErrc::Truncated, "(libtiff: "},
        {"pcx 65535 x 65535", pcxHuge, ImageErrc::TooLarge, "PCX: 65535 x 65535 is larger"},
        {"pcx 2 bits in 3 planes", Patched("pcx24.pcx", 3, {2}), ImageErrc::Unsupported,
         "unsupported layout: 2 bits per pixel in 3 planes"},
        {"tga 65535 x 65535", Tga(0, 2, 0, 65535, 65535, 24, Bytes(64)), ImageErrc::TooLarge,
         "TGA: 65535 x 65535 is larger"},
        {"tga rle past picture", Tga(0, 10, 0, 2, 1, 24, {0x83, 1, 2, 3}), ImageErrc::Corrupt, "past the picture"},
        {"empty", {}, ImageErrc::Empty, "the file is empty"},
        {"text", Bytes{'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '.', '.', '.', '.', '.', '.', '.', '.'},
         ImageErrc::UnknownFormat, "not a picture"},
    };
    for (const auto& c : kCases) {
        const auto image = LoadImageBytes(c.bytes);
        EXPECT_FALSE(image) << c.what;
        EXPECT_EQ(image.error.code, c.code) << c.what;
        EXPECT_NE(Describe(image.error).find(c.words), std::string::npos) << c.what << ": " << Describe(image.error);
    }
}

// Files that cannot be opened say why, and a file whose name promises a format it lacks says so.
TEST(MalformedInput, FilesThatCannotBeOpenedSayWhy) {
    const auto dir = Scratch() / "unopened";
    std::filesystem::create_directories(dir);
    WriteBytes(dir / "text.jpg", {'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e', '.', '.', '.', '.', '.', '.'});
    std::filesystem::remove(dir / "loop1.jpg");
    std::filesystem::remove(dir / "loop2.jpg");
    std::filesystem::create_symlink("loop2.jpg", dir / "loop1.jpg");
    std::filesystem::create_symlink("loop1.jpg", dir / "loop2.jpg");
    const struct {
        std::filesystem::path path;
        ImageErrc code;
        const char* words;
    } kCases[] = {
        {dir / "missing.bmp", ImageErrc::NotFound, "no such file"},
        {dir, ImageErrc::NotRegularFile, "not a regular file"},
        {dir / "loop1.jpg", ImageErrc::Unreadable, "Too many levels of symbolic links"},
        {dir / "text.jpg", ImageErrc::UnknownFormat, "not a JPEG file"},
    };
    for (const auto& c : kCases) {
        const auto image = LoadImageFile(c.path.string());
        EXPECT_FALSE(image) << c.path;
        EXPECT_EQ(image.error.code, c.code) << c.path;
        EXPECT_NE(Describe(image.error).find(c.words), std::string::npos) << c.path << ": " << Describe(image.error);
        // The object the viewer loads into keeps the same reason.
        PicHandle h = InitImageObject();
        EXPECT_EQ(Load(h, c.path.c_str(), nullptr, -1, -1), 0);
        EXPECT_EQ(GetLoadProblem(h), Describe(image.error));
        ASSERT_NE(GetLoadError(h), nullptr);
        EXPECT_EQ(GetLoadError(h)->code, c.code);
        DeleteImageObject(h);
    }
}

// Our own little-endian TIFF of `image` with the width, length and rows per strip set to `size`.
Bytes TiffSized(const Image& image, std::uint32_t size) {
    Bytes b;
    EXPECT_TRUE(EncodeImage(image, Format::Tiff, {}, b));
    const std::size_t ifd = b[4] | b[5] << 8 | b[6] << 16 | static_cast<std::size_t>(b[7]) << 24;
    for (std::size_t e = ifd + 2; e < ifd + 2 + 12u * (b[ifd] | b[ifd + 1] << 8); e += 12) {
        const unsigned tag = b[e] | b[e + 1] << 8, type = b[e + 2] | b[e + 3] << 8;
        if (tag != 256 && tag != 257 && tag != 278) continue;
        if (type == 3) Put16(b, e + 8, size);
        else Put32(b, e + 8, size);
    }
    return b;
}

// A header may promise a picture its bytes cannot hold: it is refused before its pixels are
// allocated. Run-length pictures may leave pixels blank, so real ones with blank rows still load.
TEST(MalformedInput, ForgedSizesCostNoMemory) {
    // Blank rows of a 4000-pixel-wide RLE8 picture: one line end each, then a run and the end.
    Bytes blankRows;
    for (int y = 0; y < 999; ++y) blankRows.insert(blankRows.end(), {0, 0});
    blankRows.insert(blankRows.end(), {255, 1, 0, 1});
    // One colour, LZW's best case: a GIF of 4 million pixels in a few kilobytes.
    Image uniform;
    uniform.palette = {{10, 20, 30}, {40, 50, 60}};
    ASSERT_TRUE(uniform.Allocate(2000, 2000, 8));
    Bytes uniformGif;
    ASSERT_TRUE(EncodeImage(uniform, Format::Gif, {}, uniformGif));
    Image grey24;
    ASSERT_TRUE(grey24.Allocate(2000, 1000, 24));
    std::fill(grey24.pixels.begin(), grey24.pixels.end(), 128);
    Bytes uniformJpeg, uniformTga;
    ASSERT_TRUE(EncodeImage(grey24, Format::Jpeg, {}, uniformJpeg));
    ASSERT_TRUE(EncodeImage(grey24, Format::Tga, {}, uniformTga));
    Bytes uniformTiff;
    ASSERT_TRUE(EncodeImage(grey24, Format::Tiff, {}, uniformTiff));
    Bytes uniformPcx;
    ASSERT_TRUE(EncodeImage(grey24, Format::Pcx, {}, uniformPcx));
    Bytes pcxBig = Patched("pcx24.pcx", 8, {0x7F, 0x3E, 0x7F, 0x3E});
    Put16(pcxBig, 66, 16000);
    Bytes tgaRle = Tga(0, 10, 0, 2000, 1000, 24, {});
    for (int packet = 0; packet < 2000 * 1000 / 128; ++packet) tgaRle.insert(tgaRle.end(), {0xFF, 128, 128, 128});
    const Bytes jpeg = ReadBytes(FixturePath("jpgbaseline.jpg"));
    const struct {
        const char* what;
        Bytes bytes;
        bool loads;
    } kCases[] = {
        {"tga 16 bits, 13005 x 9722 in 23 bytes", Tga(0, 2, 0, 13005, 9722, 16, Bytes(5)), false},
        {"tga rle 24 bits, 13005 x 9722 in a few packets", Tga(0, 10, 0, 13005, 9722, 24, Bytes(400, 0xFF)), false},
        {"tga 24 bits of one colour, 2000 x 1000", uniformTga, true},
        {"tga rle of one colour, 2000 x 1000", tgaRle, true},
        {"jpeg sized 12000 x 12000 over a small picture's data",
         Patched("jpgbaseline.jpg", JpegSizeField(jpeg), {0x2E, 0xE0, 0x2E, 0xE0}), false},
        {"jpeg of one colour, 2000 x 1000", uniformJpeg, true},
        {"pcx 24 bits, 16000 x 16000 in 335 bytes", pcxBig, false},
        {"pcx of one colour, 2000 x 1000", uniformPcx, true},
        {"tiff sized 16000 x 16000 over a small picture's strip", TiffSized(Colour24(13, 7, [](int x, int y) { return Rgb{static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y), 9}; }), 16000), false},
        {"tiff of one colour, 2000 x 1000", uniformTiff, true},
        {"gif screen of 8000 x 8000 around a small frame", Patched("gif8.gif", 6, {0x40, 0x1F, 0x40, 0x1F}), false},
        {"gif of one colour, 2000 x 2000", uniformGif, true},
        {"bmp 24 bits, 16 million wide, no rows", Bmp(16645900, 7, 24, 0, 0, Bytes(16)), false},
        {"bmp 8 bits, rows short by one byte", Bmp(4000, 4000, 8, 0, 2, Bytes(4000u * 4000u - 1)), false},
        {"bmp rle4 ending at once, 16000 x 13000", Bmp(16000, 13000, 4, 2, 16, {0, 1}), false},
        {"bmp rle8 ending at once, 200 x 200", Bmp(200, 200, 8, 1, 2, {0, 1}), true},
        {"bmp rle8 of blank rows, 4000 x 1000", Bmp(4000, 1000, 8, 1, 2, blankRows), true},
    };
    for (const auto& c : kCases) {
        ResetPeakAllocation();
        const std::optional<Image> image = LoadImageBytes(c.bytes);
        EXPECT_EQ(image.has_value(), c.loads) << c.what;
        if (!c.loads) {
            EXPECT_LT(PeakAllocation(), 256 * 1024 + c.bytes.size()) << c.what;
        }
    }
}

// A decoder that rejects a file must not leave a picture behind in the object.
TEST(MalformedInput, FailedLoadEmptiesTheObject) {
    const auto dir = Scratch();
    Bytes broken = ReadBytes(FixturePath("bmp24.bmp"));
    broken.resize(broken.size() / 2);
    WriteBytes(dir / "broken.bmp", broken);
    PicHandle h = InitImageObject();
    ASSERT_EQ(Load(h, FixturePath("tga24.tga").c_str(), nullptr, -1, -1), 1);
    EXPECT_EQ(Load(h, (dir / "broken.bmp").c_str(), nullptr, -1, -1), 0);
    EXPECT_EQ(IsLoaded(h), 0);
    EXPECT_EQ(GetWidth(h), 0);
    EXPECT_TRUE(GetDib(h).empty());
    EXPECT_EQ(Load(h, (dir / "missing.gif").c_str(), nullptr, -1, -1), 0);
    EXPECT_EQ(Load(h, dir.c_str(), nullptr, -1, -1), 0);  // a folder
    DeleteImageObject(h);
}

}  // namespace
}  // namespace picobject::test
