// The image object as the viewer uses it.
#include <gtest/gtest.h>

#include <cstring>

#include "CodecTestSupport.h"
#include "picobject/PicObject.h"

namespace picobject::test {
namespace {

std::uint32_t Le32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<std::uint32_t>(b[at + 3]) << 24);
}

TEST(PicObject, ExtensionCodesAndTheLoadedFormat) {
    PicHandle h = InitImageObject();
    const char* const kByCode[] = {".bmp", ".gif", ".pcx", ".tga", ".jpg", ".tif"};
    for (int code = 0; code < 6; ++code) EXPECT_STREQ(GetExtention(h, code), kByCode[code]);
    EXPECT_STREQ(GetExtention(h, -1), ".bmp");  // nothing loaded yet
    const struct {
        const char* file;
        const char* extension;
    } kLoaded[] = {{"bmp8.bmp", ".bmp"}, {"gif8.gif", ".gif"},        {"pcx24.pcx", ".pcx"},
                   {"tga32.tga", ".tga"}, {"jpgbaseline.jpg", ".jpg"}, {"tif24.tif", ".tif"}};
    for (const auto& l : kLoaded) {
        ASSERT_EQ(Load(h, FixturePath(l.file).c_str(), nullptr, -1, -1), 1) << l.file;
        EXPECT_STREQ(GetExtention(h, -1), l.extension) << l.file;
    }
    // A format only read is kept, in Save As's "own format", as PNG.
    const auto svg = Scratch() / "own.svg";
    WriteBytes(svg, [] {
        const std::string text = R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
        return std::vector<std::uint8_t>(text.begin(), text.end());
    }());
    ASSERT_EQ(Load(h, svg.c_str(), nullptr, -1, -1), 1);
    EXPECT_STREQ(GetExtention(h, -1), ".png");
    EXPECT_STREQ(GetExtention(h, 11), ".svg") << "its code still names it";
    DeleteImageObject(h);
}

TEST(PicObject, DibIsABmpFileInMemory) {
    PicHandle h = InitImageObject(FixturePath("bmp4.bmp").c_str(), nullptr, -1, -1);
    ASSERT_EQ(IsLoaded(h), 1);
    const auto dib = GetDib(h);
    ASSERT_GE(dib.size(), 54u);
    EXPECT_EQ(dib[0], 'B');
    EXPECT_EQ(dib[1], 'M');
    EXPECT_EQ(Le32(dib, 2), dib.size());               // file size
    EXPECT_EQ(Le32(dib, 14), 40u);                     // BITMAPINFOHEADER
    EXPECT_EQ(Le32(dib, 18), 13u);                     // width
    EXPECT_EQ(Le32(dib, 22), 7u);                      // height, bottom-up
    EXPECT_EQ(dib[28], 4);                             // bits per pixel
    const std::uint32_t colors = Le32(dib, 46) ? Le32(dib, 46) : 16;
    EXPECT_EQ(Le32(dib, 10), 14u + 40u + 4u * colors);  // pixels follow header and palette
    EXPECT_EQ(dib.size(), Le32(dib, 10) + 8u * 7u);     // 13 pixels at 4 bits: rows of 8 bytes
    DeleteImageObject(h);

    PicHandle empty = InitImageObject();
    EXPECT_TRUE(GetDib(empty).empty());
    DeleteImageObject(empty);
}

TEST(PicObject, SaveTakesTheFormatFromTheExtension) {
    const auto dir = Scratch();
    PicHandle h = InitImageObject(FixturePath("tga24.tga").c_str(), nullptr, -1, -1);
    ASSERT_EQ(GetNumBits(h), 24);
    const struct {
        const char* name;
        const char* magic;
    } kTargets[] = {{"a.BMP", "BM"}, {"a.Gif", "GIF8"}, {"a.jpeg", "\xFF\xD8\xFF"}, {"a.TIFF", "II*"}, {"a.pcx", "\x0A"}};
    for (const auto& t : kTargets) {
        ASSERT_EQ(Save(h, (dir / t.name).c_str(), -1), 1) << t.name;
        const auto bytes = ReadBytes((dir / t.name).string());
        ASSERT_GE(bytes.size(), std::strlen(t.magic));
        EXPECT_EQ(std::memcmp(bytes.data(), t.magic, std::strlen(t.magic)), 0) << t.name;
    }
    EXPECT_EQ(Save(h, (dir / "a.psd").c_str(), -1), 0);
    EXPECT_EQ(Save(h, (dir / "no-such-folder" / "a.bmp").c_str(), -1), 0);
    EXPECT_FALSE(std::filesystem::exists(dir / "a.psd"));
    DeleteImageObject(h);
}

TEST(PicObject, SettingsAndInfo) {
    PicHandle h = InitImageObject();
    EXPECT_EQ(GetPaletteCreationType(h), 1);
    SetPaletteCreationType(h, 0);
    EXPECT_EQ(GetPaletteCreationType(h), 0);
    SetPaletteCreationType(h, 7);  // not a method: ignored
    EXPECT_EQ(GetPaletteCreationType(h), 0);

    int w = 0, ht = 0, format = -1, bits = 0, colors = -1;
    ASSERT_EQ(GetImageInfo(h, FixturePath("gif8.gif").c_str(), &w, &ht, &format, &bits, &colors), 1);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(ht, 7);
    EXPECT_EQ(format, 1);
    EXPECT_EQ(bits, 8);
    EXPECT_EQ(IsLoaded(h), 0);  // asking about a file does not load it
    EXPECT_EQ(GetImageInfo(h, FixturePath("README.md").c_str(), &w, &ht, &format, &bits, &colors), 0);
    DeleteImageObject(h);
}

// Operations reach the pixel code and keep a transparent index only while there is a palette.
TEST(PicObject, OperationsInPlace) {
    PicHandle h = InitImageObject(FixturePath("gifalpha.gif").c_str(), nullptr, -1, -1);
    ASSERT_EQ(GetNumBits(h), 8);
    EXPECT_EQ(Rotate(h, 90), 1);
    EXPECT_EQ(GetWidth(h), 7);
    EXPECT_EQ(GetHeight(h), 13);
    EXPECT_EQ(Rotate(h, 45), 0);
    EXPECT_EQ(ChangeImageFormat(h, 24), 1);
    EXPECT_EQ(GetNumBits(h), 24);
    EXPECT_EQ(Stretch(h, 20, 10), 1);
    EXPECT_EQ(GetWidth(h), 20);
    const auto dir = Scratch();
    ASSERT_EQ(Save(h, (dir / "flat.gif").c_str(), -1), 1);
    auto back = InitImageObject((dir / "flat.gif").c_str(), nullptr, -1, -1);
    int w = 0, ht = 0, format = 0, bits = 0, colors = 0;
    ASSERT_EQ(GetImageInfo(back, nullptr, &w, &ht, &format, &bits, &colors), 1);
    EXPECT_EQ(w, 20);
    EXPECT_EQ(bits, 8);
    DeleteImageObject(back);
    DeleteImageObject(h);
}

}  // namespace
}  // namespace picobject::test
