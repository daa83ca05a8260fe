// Orientation: the eight values against ImageMagick's -auto-orient (fixtures/README.md),
// damaged EXIF blocks, and Save As writing the picture as shown.
#include <gtest/gtest.h>

#include <cstdlib>

#include "CodecTestSupport.h"
#include "picobject/ExifOrientation.h"
#include "picobject/ImageFile.h"

namespace picobject::test {
namespace {

using Bytes = std::vector<std::uint8_t>;

void ExpectLikeReference(const Image& image, const Bytes& reference, int tolerance) {
    ASSERT_EQ(reference.size(), static_cast<std::size_t>(image.width) * image.height * 4);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto ours = Rgba8(image, x, y);
            const std::uint8_t* theirs = &reference[(static_cast<std::size_t>(y) * image.width + x) * 4];
            for (int c = 0; c < 3; ++c) EXPECT_LE(std::abs(ours[c] - theirs[c]), tolerance) << x << "," << y;
        }
}

TEST(ExifOrientation, EveryValueTurnsThePictureAsImageMagickDoes) {
    // The JPEG's tag in its EXIF block; the TIFF's in the file's first directory, read by libtiff
    // line by line in strips and through its RGBA reader in tiles.
    for (const char* kind : {".jpg", ".tif", "-tiled.tif"})
        for (int n = 1; n <= 8; ++n) {
            const std::string name = "orient" + std::to_string(n) + kind;
            SCOPED_TRACE(name);
            const bool jpeg = kind == std::string(".jpg");
            platform::ByteReader file(platform::OpenFileSource(FixturePath(name)));
            EXPECT_EQ(jpeg ? ReadJpegOrientation(file) : ReadTiffOrientation(file), n);
            const auto image = LoadImageFile(FixturePath(name));
            ASSERT_TRUE(image);
            EXPECT_EQ(image->width, n <= 4 ? 3 : 2);
            EXPECT_EQ(image->height, n <= 4 ? 2 : 3);
            ExpectLikeReference(*image, ReadBytes(FixturePath(name + ".rgba")), jpeg ? 3 : 0);
        }
}

// SOI, then the given segments, then a scan marker.
Bytes Jpeg(std::initializer_list<Bytes> segments) {
    Bytes out = {0xFF, 0xD8};
    for (const Bytes& s : segments) out.insert(out.end(), s.begin(), s.end());
    out.insert(out.end(), {0xFF, 0xDA, 0x00, 0x02});
    return out;
}

// An APP1 segment of the given body; the length field may lie.
Bytes App1(const Bytes& body, int lengthDelta = 0) {
    const int length = static_cast<int>(body.size()) + 2 + lengthDelta;
    Bytes out(body.size() + 4);
    out[0] = 0xFF;
    out[1] = 0xE1;
    out[2] = static_cast<std::uint8_t>(length >> 8);
    out[3] = static_cast<std::uint8_t>(length);
    std::copy(body.begin(), body.end(), out.begin() + 4);
    return out;
}

// "Exif", a big-endian TIFF header, IFD0 with one entry.
Bytes Exif(std::uint16_t tag, std::uint16_t type, std::uint16_t value, std::uint16_t entries = 1,
           std::uint8_t ifdOffset = 8) {
    return {'E', 'x', 'i', 'f', 0, 0, 'M', 'M', 0, 42, 0, 0, 0, ifdOffset,
            static_cast<std::uint8_t>(entries >> 8), static_cast<std::uint8_t>(entries),
            static_cast<std::uint8_t>(tag >> 8), static_cast<std::uint8_t>(tag), 0, static_cast<std::uint8_t>(type),
            0, 0, 0, 1, static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value), 0, 0, 0, 0, 0, 0};
}

TEST(ExifOrientation, DamagedOrMissingBlocksReadAsUpright) {
    const Bytes app0 = {0xFF, 0xE0, 0x00, 0x04, 'J', 'F'};
    const Bytes scanThenExif = [&] {
        Bytes b = Jpeg({});
        const Bytes late = App1(Exif(0x0112, 3, 6));
        b.insert(b.end(), late.begin(), late.end());
        return b;
    }();
    const struct {
        const char* what;
        Bytes bytes;
        int expected;
    } cases[] = {
        {"well formed after APP0", Jpeg({app0, App1(Exif(0x0112, 3, 6))}), 6},
        {"no EXIF", Jpeg({app0}), 1},
        {"not a JPEG", {'B', 'M', 0, 0}, 1},
        {"segment longer than the file", Jpeg({App1(Exif(0x0112, 3, 6), 500)}), 1},
        {"segment length below 2", Jpeg({{0xFF, 0xE1, 0x00, 0x01}}), 1},
        {"entry count beyond the block", Jpeg({App1(Exif(0x0112, 3, 6, 0xFFFF))}), 1},
        {"directory outside the block", Jpeg({App1(Exif(0x0112, 3, 6, 1, 0xF0))}), 1},
        {"orientation as a LONG", Jpeg({App1(Exif(0x0112, 4, 6))}), 1},
        {"orientation 0", Jpeg({App1(Exif(0x0112, 3, 0))}), 1},
        {"orientation 9", Jpeg({App1(Exif(0x0112, 3, 9))}), 1},
        {"another tag only", Jpeg({App1(Exif(0x0110, 3, 6))}), 1},
        {"EXIF after the scan", scanThenExif, 1},
        {"APP1 that is not EXIF", Jpeg({App1({'h', 't', 't', 'p', ':', '/', '/'}), App1(Exif(0x0112, 3, 8))}), 8},
        {"cut inside the header", {0xFF, 0xD8, 0xFF, 0xE1, 0x00}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ReadJpegOrientation(platform::ByteReader(c.bytes)), c.expected);
    }
}

// Every byte of the EXIF block and the segment headers around it, set to values that matter to
// the walk: the reader stays inside the bytes (the sanitizer pass watches) and answers 1..8.
TEST(ExifOrientation, EveryHeaderByteChangedStaysInBounds) {
    const Bytes original = ReadBytes(FixturePath("orient6.jpg"));
    ASSERT_GT(original.size(), 60u);
    for (std::size_t at = 0; at < 60; ++at)
        for (std::uint8_t value : {0x00, 0x01, 0x08, 0x2A, 0x7F, 0xE1, 0xFF}) {
            Bytes bytes = original;
            bytes[at] = value;
            const int orientation = ReadJpegOrientation(platform::ByteReader(bytes));
            EXPECT_TRUE(orientation >= 1 && orientation <= 8) << at << "=" << int(value);
            // Turned or not, a picture that still decodes keeps its six pixels.
            if (const auto image = LoadImageBytes(bytes)) {
                EXPECT_EQ(image->width * image->height, 6);
            }
        }
}

// What is saved is what is shown, with nothing left that would turn it a second time.
TEST(ExifOrientation, SavedPictureIsTheTurnedOneWithoutATag) {
    const auto shown = LoadImageFile(FixturePath("orient6.jpg"));
    ASSERT_TRUE(shown);
    for (Format format : {Format::Jpeg, Format::Tiff, Format::Bmp}) {
        SCOPED_TRACE(FormatName(format));
        Bytes bytes;
        ASSERT_TRUE(EncodeImage(*shown, format, EncodeOptions{100}, bytes));
        EXPECT_EQ(ReadTiffOrientation(platform::ByteReader(bytes)), 1);
        if (format == Format::Jpeg) {
            EXPECT_EQ(ReadJpegOrientation(platform::ByteReader(bytes)), 1);
            for (std::size_t i = 0; i + 1 < bytes.size(); ++i)
                ASSERT_FALSE(bytes[i] == 0xFF && bytes[i + 1] == 0xE1) << "an APP1 segment at " << i;
        }
        const auto reloaded = LoadImageBytes(bytes);
        ASSERT_TRUE(reloaded);
        EXPECT_EQ(reloaded->width, 2);
        EXPECT_EQ(reloaded->height, 3);
        // Our JPEG encoder subsamples colour, which blurs a six-pixel picture beyond comparison.
        if (format != Format::Jpeg) {
            ExpectLikeReference(*reloaded, ReadBytes(FixturePath("orient6.jpg.rgba")), 3);
        }
    }
}

}  // namespace
}  // namespace picobject::test
