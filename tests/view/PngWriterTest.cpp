// The clipboard's PNG writer: a well-formed file (every chunk's CRC, one zlib stream across the
// bands with its checksum) that libpng reads back to the picture's pixels, at every depth, in one
// band or several, on one thread or many.
#include <gtest/gtest.h>
#include <wx/image.h>
#include <wx/mstream.h>
#include <zlib.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "picobject/Image.h"
#include "view/PictureBitmap.h"
#include "picobject/PngWriter.h"

namespace {

std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
}

// A picture whose bytes differ along both axes; palette pictures use fewer colours than they
// could hold.
picobject::Image Make(int width, int height, int bits) {
    picobject::Image picture;
    EXPECT_TRUE(picture.Allocate(width, height, bits));
    if (bits <= 8)
        for (int i = 0; i < (1 << bits) - 1 && i < 200; ++i)
            picture.palette.push_back({static_cast<std::uint8_t>(i * 37), static_cast<std::uint8_t>(255 - i),
                                       static_cast<std::uint8_t>(i * 11)});
    for (int y = 0; y < height; ++y)
        for (std::size_t i = 0; i < picture.stride; ++i)
            picture.row(y)[i] = static_cast<std::uint8_t>((i * 7 + static_cast<std::size_t>(y) * 13 + i * y / 5) % 251);
    if (bits <= 8) {
        // Every index in range of the palette but the last one past it, which reads as black.
        const int colours = static_cast<int>(picture.palette.size());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const int perByte = 8 / bits, shift = (perByte - 1 - x % perByte) * bits;
                std::uint8_t& byte = picture.row(y)[x / perByte];
                const int index = (x + y) % (colours + 1);
                byte = static_cast<std::uint8_t>((byte & ~(((1 << bits) - 1) << shift)) | (index << shift));
            }
    }
    return picture;
}

struct Chunk {
    std::string type;
    std::vector<std::uint8_t> data;
};

// The file's chunks; a failure for a bad signature, a short chunk or a wrong CRC.
std::vector<Chunk> Chunks(const std::vector<std::uint8_t>& png) {
    static const std::uint8_t kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<Chunk> chunks;
    if (png.size() < 8 || std::memcmp(png.data(), kSignature, 8) != 0) {
        ADD_FAILURE() << "no PNG signature";
        return chunks;
    }
    for (std::size_t at = 8; at < png.size();) {
        if (png.size() - at < 12) {
            ADD_FAILURE() << "a short chunk at " << at;
            return chunks;
        }
        const std::uint32_t length = U32(&png[at]);
        if (png.size() - at - 12 < length) {
            ADD_FAILURE() << "a chunk past the end at " << at;
            return chunks;
        }
        const std::uint8_t* typeAndData = &png[at + 4];
        const auto crc = static_cast<std::uint32_t>(crc32(0, typeAndData, 4 + length));
        EXPECT_EQ(crc, U32(typeAndData + 4 + length)) << "CRC of the chunk at " << at;
        chunks.push_back({std::string(typeAndData, typeAndData + 4),
                          std::vector<std::uint8_t>(typeAndData + 4, typeAndData + 4 + length)});
        at += 12 + length;
    }
    return chunks;
}

// Checks the file's structure and returns what libpng reads from it.
wxImage Read(const std::vector<std::uint8_t>& png, const picobject::Image& picture) {
    const std::vector<Chunk> chunks = Chunks(png);
    if (chunks.empty()) return {};
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    const std::vector<std::uint8_t>& ihdr = chunks.front().data;
    EXPECT_EQ(U32(ihdr.data()), static_cast<std::uint32_t>(picture.width));
    EXPECT_EQ(U32(ihdr.data() + 4), static_cast<std::uint32_t>(picture.height));
    const bool palette = picture.bits <= 8;
    EXPECT_EQ(ihdr[8], palette ? picture.bits : 8) << "bit depth";
    EXPECT_EQ(ihdr[9], palette ? 3 : picture.bits == 32 ? 6 : 2) << "colour type";
    std::vector<std::uint8_t> stream;
    for (const Chunk& c : chunks) {
        if (c.type == "IDAT") {
            stream.insert(stream.end(), c.data.begin(), c.data.end());
        } else if (c.type == "PLTE") {
            EXPECT_EQ(c.data.size(), 3u << picture.bits) << "an entry for every index";
        }
    }
    // zlib checks the stream's Adler-32 at its end.
    const std::size_t rowBytes = palette ? (static_cast<std::size_t>(picture.width) * picture.bits + 7) / 8
                                         : static_cast<std::size_t>(picture.width) * (picture.bits == 32 ? 4 : 3);
    const std::size_t expected = (rowBytes + 1) * static_cast<std::size_t>(picture.height);
    std::vector<std::uint8_t> rows(expected + 1);
    uLongf size = rows.size();
    EXPECT_EQ(uncompress(rows.data(), &size, stream.data(), stream.size()), Z_OK);
    EXPECT_EQ(size, expected) << "one filter byte and the pixels of every row";

    wxMemoryInputStream in(png.data(), png.size());
    wxImage image;
    wxPNGHandler handler;
    EXPECT_TRUE(handler.LoadFile(&image, in, false));
    return image;
}

// What libpng read is the picture: as it is drawn for up to 24 bits (palette entries, 5-5-5
// widened), and byte for byte with its alpha at 32.
void ExpectPixels(const wxImage& read, const picobject::Image& picture) {
    ASSERT_TRUE(read.IsOk());
    ASSERT_EQ(read.GetWidth(), picture.width);
    ASSERT_EQ(read.GetHeight(), picture.height);
    int wrong = 0;
    if (picture.bits == 32) {
        ASSERT_TRUE(read.HasAlpha());
        for (int y = 0; y < picture.height; ++y)
            for (int x = 0; x < picture.width; ++x) {
                const std::uint8_t* p = picture.row(y) + 4 * x;
                wrong += read.GetRed(x, y) != p[2] || read.GetGreen(x, y) != p[1] || read.GetBlue(x, y) != p[0] ||
                         read.GetAlpha(x, y) != p[3];
            }
    } else {
        const wxImage drawn = view::PictureToWxImage(picture);
        const std::size_t bytes = static_cast<std::size_t>(picture.width) * picture.height * 3;
        for (std::size_t i = 0; i < bytes; ++i) wrong += read.GetData()[i] != drawn.GetData()[i];
    }
    EXPECT_EQ(wrong, 0) << picture.bits << " bits";
}

TEST(PngWriterTest, EveryDepthInOneBandOrManyReadsBackAsThePicture) {
    struct Case {
        int width, height, bits;
    };
    // Odd widths leave part of the last byte of palette rows unused; the large ones take several
    // bands of rows.
    const Case cases[] = {{37, 23, 1}, {37, 23, 4}, {37, 23, 8}, {37, 23, 16}, {37, 23, 24},
                          {37, 23, 32}, {1, 1, 24},  {701, 1100, 24}, {999, 700, 32}, {3001, 900, 8}};
    const std::atomic<bool> stop{false};
    for (const Case c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height) + " at " + std::to_string(c.bits));
        const picobject::Image picture = Make(c.width, c.height, c.bits);
        const std::vector<std::uint8_t> png = picobject::EncodePng(picture, 1, stop);
        ExpectPixels(Read(png, picture), picture);
        EXPECT_EQ(picobject::EncodePng(picture, 8, stop), png) << "the threads change nothing in the file";
    }
}

TEST(PngWriterTest, NothingWhenStoppedOrEmpty) {
    const std::atomic<bool> stop{true};
    EXPECT_TRUE(picobject::EncodePng(Make(500, 3000, 24), 4, stop).empty());
    const std::atomic<bool> go{false};
    EXPECT_TRUE(picobject::EncodePng(picobject::Image(), 4, go).empty());
}

}  // namespace
