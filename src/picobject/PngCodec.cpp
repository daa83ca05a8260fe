// Portable Network Graphics, read by libpng.
#include <algorithm>
#include <csetjmp>
#include <new>
#include <string>
#include <vector>

#include <png.h>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/Palettes.h"
#include "picobject/PictureParts.h"

namespace picobject {

using platform::ByteReader;

namespace {

// What libpng's callbacks need: the bytes, and why it stopped.
struct PngRead {
    ByteReader* in = nullptr;
    png_structp png = nullptr;
    png_infop info = nullptr;
    std::string message;
    bool endedEarly = false;
};

void OnError(png_structp png, png_const_charp message) {
    auto* read = static_cast<PngRead*>(png_get_error_ptr(png));
    read->message = message;
    png_longjmp(png, 1);
}

// libpng would print its warnings on stderr; what it only warns of does not stop the picture.
void OnWarning(png_structp, png_const_charp) {}

void OnRead(png_structp png, png_bytep data, size_t length) {
    auto* read = static_cast<PngRead*>(png_get_io_ptr(png));
    if (!read->in->Read(data, length)) {
        read->endedEarly = true;
        png_error(png, "the file ends early");
    }
}

// Deflate cannot pack more than 1032 bytes into one: a file smaller than that share of the rows
// its header promises cannot hold them, however it is compressed.
constexpr std::uint64_t kMaxDeflateRatio = 1032;

std::uint64_t RawBytes(std::uint64_t width, std::uint64_t height, unsigned channels, unsigned depth) {
    return height * (1 + (width * channels * depth + 7) / 8);
}

// The model's depth for the file's pixels: palette and grey pictures keep their indexes (2 bits
// widened to 4), 16-bit samples become 8, and anything with transparency 32 bits with alpha.
int ModelDepth(int colorType, int fileDepth, bool transparency) {
    if (transparency || (colorType & PNG_COLOR_MASK_ALPHA)) return 32;
    if (colorType == PNG_COLOR_TYPE_RGB) return 24;
    if (fileDepth == 1) return 1;
    if (fileDepth <= 4) return 4;
    return 8;
}

// Packs 2-bit indexes widened to a byte each (the rows of `wide`) as 4-bit ones into `out`.
void PackToFourBits(const Image& wide, Image& out) {
    for (int y = 0; y < wide.height; ++y) {
        const std::uint8_t* in = wide.row(y);
        std::uint8_t* dst = out.row(y);
        for (int x = 0; x < wide.width; ++x) SetPackedIndex(dst, x, 4, in[x]);
    }
}

// The decode itself, between libpng's setjmp and its errors; `image` and `rows` belong to the
// caller so that nothing here needs unwinding when libpng jumps back.
ImageError Run(PngRead& read, Image& image, Image& wide, std::vector<png_bytep>& rows) {
    png_structp png = read.png;
    png_infop info = read.info;
    if (setjmp(png_jmpbuf(png))) {
        if (read.endedEarly) return EndsEarly(Format::Png, read.in->size());
        return Corrupt(Format::Png, "libpng: " + read.message);
    }
    png_set_read_fn(png, &read, OnRead);
    // Our own limit decides, with its reason, rather than libpng's million pixels a side.
    png_set_user_limits(png, 0x7fffffff, 0x7fffffff);
    png_read_info(png, info);

    png_uint_32 width = 0, height = 0;
    int fileDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &fileDepth, &colorType, &interlace, nullptr, nullptr);
    if (ImageError limit = CheckLimit(Format::Png, width, height); !limit.ok()) return limit;
    const unsigned channels = png_get_channels(png, info);
    png_charp iccName = nullptr;
    int iccCompression = 0;
    png_bytep icc = nullptr;
    png_uint_32 iccLength = 0;
    if (png_get_iCCP(png, info, &iccName, &iccCompression, &icc, &iccLength) && icc && iccLength > 0)
        image.iccProfile.assign(icc, icc + iccLength);
    if (RawBytes(width, height, channels, static_cast<unsigned>(fileDepth)) / kMaxDeflateRatio > read.in->size())
        return DataTooShort(Format::Png, width, height, read.in->size());

    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    const int depth = ModelDepth(colorType, fileDepth, transparency);
    if (depth >= 24) {
        png_set_expand(png);
        png_set_scale_16(png);
        if (!(colorType & PNG_COLOR_MASK_COLOR)) png_set_gray_to_rgb(png);
        png_set_bgr(png);
    } else if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_colorp entries = nullptr;
        int count = 0;
        png_get_PLTE(png, info, &entries, &count);
        image.palette.clear();
        for (int i = 0; i < count; ++i) image.palette.push_back({entries[i].red, entries[i].green, entries[i].blue});
    } else {
        image.palette = GreyPalette(fileDepth >= 8 ? 256 : 1 << fileDepth);
        png_set_scale_16(png);
    }
    if (fileDepth == 2 && depth == 4) png_set_packing(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Two-bit pixels arrive one to a byte and are packed to four bits afterwards.
    const bool widened = fileDepth == 2 && depth == 4;
    Image& target = widened ? wide : image;
    // Interlaced passes fill packed bytes a few pixels at a time, so they start from zeros; else
    // every row is written whole but for the bits past its last pixel, which libpng keeps as it
    // finds them: its last byte and the padding are cleared.
    if (ImageError sized = Allocate(target, Format::Png, width, height, widened ? 8 : depth, interlace != 0);
        !sized.ok())
        return sized;
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    if (rowBytes > target.stride) return Corrupt(Format::Png, "rows longer than the picture");
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = target.row(static_cast<int>(y));
        std::fill(rows[y] + rowBytes - 1, rows[y] + target.stride, 0);
    }
    png_read_image(png, rows.data());
    if (widened) {
        if (ImageError sized = Allocate(image, Format::Png, width, height, 4); !sized.ok()) return sized;
        PackToFourBits(wide, image);
    }
    if (depth == 24 || depth == 32) image.palette.clear();
    return {};
}

}  // namespace

ImageError DecodePng(ByteReader& in, Image& out) {
    PngRead read;
    read.in = &in;
    read.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &read, OnError, OnWarning);
    if (!read.png) throw std::bad_alloc();
    read.info = png_create_info_struct(read.png);
    if (!read.info) {
        png_destroy_read_struct(&read.png, nullptr, nullptr);
        throw std::bad_alloc();
    }
    Image image, wide;
    std::vector<png_bytep> rows;
    ImageError error;
    try {
        error = Run(read, image, wide, rows);
    } catch (...) {
        png_destroy_read_struct(&read.png, &read.info, nullptr);
        throw;
    }
    png_destroy_read_struct(&read.png, &read.info, nullptr);
    if (!error.ok()) return error;
    image.source = Format::Png;
    out = std::move(image);
    return {};
}

}  // namespace picobject
