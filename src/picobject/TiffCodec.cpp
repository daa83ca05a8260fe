// TIFF through libtiff, over our reader and an in-memory writer. Its messages go to handlers of
// this file's own that keep quiet and keep the first error's words for the reason.
#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/IccProfile.h"
#include "picobject/Resolution.h"
#include "picobject/Palettes.h"
#include "picobject/PictureParts.h"

namespace picobject {

using platform::ByteReader;

namespace {

// What the handlers saw: damage, and libtiff's words for the first of it. libtiff goes on after
// some damage with a guess: a tag whose data is cut off is only a warning ("IO error ... tag
// ignored"), and a palette picture whose colour map is lost then shows as grey. Such a file is
// not read in full.
struct Messages {
    bool errorSeen = false;
    std::string first;
};
int RaiseFlag(TIFF*, void* user, const char* module, const char* format, va_list args) {
    auto* messages = static_cast<Messages*>(user);
    if (!messages) return 1;
    if (!messages->errorSeen && format) {
        char text[512];
        std::vsnprintf(text, sizeof text, format, args);
        messages->first = module && *module ? std::string(module) + ": " + text : std::string(text);
    }
    messages->errorSeen = true;
    return 1;
}
int RaiseFlagOnIoError(TIFF* tif, void* user, const char* module, const char* format, va_list args) {
    if (format && std::strstr(format, "IO error")) return RaiseFlag(tif, user, module, format, args);
    return 1;
}

// Our reader, noting when libtiff asked for bytes past the end: the file was cut short.
struct Input {
    ByteReader& in;
    bool ranOut = false;
};
tmsize_t ReadProc(thandle_t h, void* buffer, tmsize_t n) {
    auto* input = static_cast<Input*>(h);
    const std::size_t got = input->in.ReadSome(buffer, static_cast<std::size_t>(n));
    if (got < static_cast<std::size_t>(n)) input->ranOut = true;
    return static_cast<tmsize_t>(got);
}
tmsize_t NoWrite(thandle_t, void*, tmsize_t) { return -1; }
toff_t ReaderSeek(thandle_t h, toff_t offset, int whence) {
    auto* input = static_cast<Input*>(h);
    ByteReader& in = input->in;
    std::uint64_t base = whence == SEEK_CUR ? in.tell() : whence == SEEK_END ? in.size() : 0;
    std::uint64_t target = base + offset;
    if (target > in.size() || !in.Seek(target)) {
        input->ranOut = true;
        return static_cast<toff_t>(-1);
    }
    return target;
}
toff_t ReaderSize(thandle_t h) { return static_cast<Input*>(h)->in.size(); }
int NoClose(thandle_t) { return 0; }
int NoMap(thandle_t, void**, toff_t*) { return 0; }
void NoUnmap(thandle_t, void*, toff_t) {}

// A growing byte buffer that libtiff writes into with seeks.
struct Sink {
    std::vector<std::uint8_t> bytes;
    std::uint64_t pos = 0;
};
tmsize_t SinkRead(thandle_t h, void* buffer, tmsize_t n) {
    auto* s = static_cast<Sink*>(h);
    std::size_t take = s->pos < s->bytes.size() ? std::min<std::size_t>(n, s->bytes.size() - s->pos) : 0;
    std::memcpy(buffer, s->bytes.data() + s->pos, take);
    s->pos += take;
    return static_cast<tmsize_t>(take);
}
tmsize_t SinkWrite(thandle_t h, void* data, tmsize_t n) {
    auto* s = static_cast<Sink*>(h);
    try {
        if (s->pos + n > s->bytes.size()) s->bytes.resize(s->pos + n);
    } catch (const std::bad_alloc&) {
        return -1;
    }
    std::memcpy(s->bytes.data() + s->pos, data, static_cast<std::size_t>(n));
    s->pos += n;
    return n;
}
toff_t SinkSeek(thandle_t h, toff_t offset, int whence) {
    auto* s = static_cast<Sink*>(h);
    std::uint64_t base = whence == SEEK_CUR ? s->pos : whence == SEEK_END ? s->bytes.size() : 0;
    s->pos = base + offset;
    return s->pos;
}
toff_t SinkSize(thandle_t h) { return static_cast<Sink*>(h)->bytes.size(); }

struct CloseTiff {
    void operator()(TIFF* tif) const { TIFFClose(tif); }
};
using TiffPtr = std::unique_ptr<TIFF, CloseTiff>;

TiffPtr Open(const char* mode, thandle_t handle, TIFFReadWriteProc read, TIFFReadWriteProc write,
             TIFFSeekProc seek, TIFFSizeProc size, Messages* messages) {
    std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(),
                                                                          TIFFOpenOptionsFree);
    if (!options) throw std::bad_alloc();
    TIFFOpenOptionsSetErrorHandlerExtR(options.get(), RaiseFlag, messages);
    TIFFOpenOptionsSetWarningHandlerExtR(options.get(), RaiseFlagOnIoError, messages);
    TIFFOpenOptionsSetMaxSingleMemAlloc(options.get(), static_cast<tmsize_t>(Image::kMaxPixels * 4));
    return TiffPtr(TIFFClientOpenExt("image", mode, handle, read, write, seek, NoClose, size, NoMap, NoUnmap,
                                     options.get()));
}

template <typename T>
T Tag(TIFF* tif, ttag_t tag, T fallback) {
    T value = fallback;
    TIFFGetFieldDefaulted(tif, tag, &value);
    return value;
}

// A failed libtiff call; the handlers have its words.
ImageError Failed() { return Corrupt(Format::Tiff, "unreadable data"); }

// Anything libtiff can turn into RGBA: read as 32 bits, then drop alpha when there is none.
ImageError ReadAsRgba(TIFF* tif, Image& img, int width, int height, bool alpha) {
    char message[1024];
    if (!TIFFRGBAImageOK(tif, message)) return Unsupported(Format::Tiff, std::string("unsupported layout (libtiff: ") + message + ")");
    if (ImageError e = Allocate(img, Format::Tiff, width, height, 32); !e.ok()) return e;
    auto* raster = reinterpret_cast<std::uint32_t*>(img.pixels.data());
    // In the order stored, as the other paths read: the orientation is applied after decoding.
    if (!TIFFReadRGBAImageOriented(tif, static_cast<std::uint32_t>(width), static_cast<std::uint32_t>(height),
                                   raster, Tag<std::uint16_t>(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT), 0))
        return Failed();
    for (int y = 0; y < height; ++y) {
        std::uint8_t* p = img.row(y);
        for (int x = 0; x < width; ++x) std::swap(p[4 * x], p[4 * x + 2]);
    }
    if (!alpha) {
        // Everything read so far (resolution, profile) but the pixels goes with it.
        Image rgb = WithoutPixels(img);
        if (ImageError e = Allocate(rgb, Format::Tiff, width, height, 24); !e.ok()) return e;
        for (int y = 0; y < height; ++y) {
            const std::uint8_t* in = img.row(y);
            std::uint8_t* out = rgb.row(y);
            for (int x = 0; x < width; ++x, in += 4, out += 3) std::memcpy(out, in, 3);
        }
        img = std::move(rgb);
    }
    return {};
}

// One row of 8-bit samples, converted in place: RGB(A) to BGR(A); palette indexes stay.
void RgbToBgr(std::uint8_t* p, int width, int bytes) {
    for (int x = 0; x < width; ++x, p += bytes) std::swap(p[0], p[2]);
}

// One row of 16-bit samples (host order) to 8 bits: grey to an index, RGB(A) to BGR(A).
void Narrow16(const std::uint16_t* in, std::uint8_t* out, int width, int spp) {
    if (spp == 1) {
        for (int x = 0; x < width; ++x) out[x] = static_cast<std::uint8_t>(in[x] >> 8);
        return;
    }
    for (int x = 0; x < width; ++x, in += spp, out += spp) {
        out[0] = static_cast<std::uint8_t>(in[2] >> 8);
        out[1] = static_cast<std::uint8_t>(in[1] >> 8);
        out[2] = static_cast<std::uint8_t>(in[0] >> 8);
        if (spp == 4) out[3] = static_cast<std::uint8_t>(in[3] >> 8);
    }
}

// Whole strips at a time: Deflate decodes a strip in one go several times faster than row by row.
// 8-bit samples are decoded straight into the picture, each strip packed at its first row and
// then spread out to the padded rows from the last one back (a row never lands on bytes still
// to be moved); 16-bit samples (wide16 = their count per pixel) go through one strip of buffer.
bool ReadStrips(TIFF* tif, Image& img, std::size_t lineSize, int wide16) {
    const auto rowsPerStrip = std::min<std::uint32_t>(
        Tag<std::uint32_t>(tif, TIFFTAG_ROWSPERSTRIP, static_cast<std::uint32_t>(img.height)),
        static_cast<std::uint32_t>(img.height));
    if (rowsPerStrip == 0) return false;
    std::vector<std::uint8_t> wide;
    if (wide16) wide.resize(lineSize * rowsPerStrip);
    const int rgbBytes = img.bits == 24 ? 3 : img.bits == 32 ? 4 : 0;
    for (int y0 = 0; y0 < img.height; y0 += static_cast<int>(rowsPerStrip)) {
        const int rows = std::min(static_cast<int>(rowsPerStrip), img.height - y0);
        const tmsize_t want = static_cast<tmsize_t>(lineSize * static_cast<std::size_t>(rows));
        std::uint8_t* base = wide16 ? wide.data() : img.row(y0);
        const auto strip = TIFFComputeStrip(tif, static_cast<std::uint32_t>(y0), 0);
        if (TIFFReadEncodedStrip(tif, strip, base, want) != want) return false;
        for (int r = rows - 1; r >= 0; --r) {
            std::uint8_t* out = img.row(y0 + r);
            const std::uint8_t* in = base + lineSize * static_cast<std::size_t>(r);
            if (wide16) {
                Narrow16(reinterpret_cast<const std::uint16_t*>(in), out, img.width, wide16);
                continue;
            }
            if (in != out) std::memmove(out, in, lineSize);
            std::memset(out + lineSize, 0, img.stride - lineSize);
            if (rgbBytes) RgbToBgr(out, img.width, rgbBytes);
        }
    }
    return true;
}

// The bytes the strips or tiles say they hold, at most the file's.
std::uint64_t StoredBytes(TIFF* tif, std::uint64_t fileBytes) {
    const std::uint32_t pieces = TIFFIsTiled(tif) ? TIFFNumberOfTiles(tif) : TIFFNumberOfStrips(tif);
    std::uint64_t stored = 0;
    for (std::uint32_t i = 0; i < pieces && stored < fileBytes; ++i) stored += TIFFGetStrileByteCount(tif, i);
    return std::min(stored, fileBytes);
}

// Whether the stored strips or tiles can fill the picture, checked before it is allocated so
// that a forged size in a few bytes costs neither time nor memory. Uncompressed data has the
// picture's size; compressed data expands at most kMaxExpansion times (LZW's worst is a 9-bit
// code for 4096 bytes; PackBits, Deflate and JPEG expand less). Fax codings can give a blank row
// for a bit and are not bounded here.
bool StoredBytesCanFill(TIFF* tif, std::uint64_t fileBytes, std::uint64_t width, std::uint64_t height,
                        unsigned bitsPerPixel) {
    constexpr std::uint64_t kMaxExpansion = 4096;
    const auto compression = Tag<std::uint16_t>(tif, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
    if (compression == COMPRESSION_CCITTRLE || compression == COMPRESSION_CCITTRLEW ||
        compression == COMPRESSION_CCITTFAX3 || compression == COMPRESSION_CCITTFAX4)
        return true;
    const std::uint64_t stored = StoredBytes(tif, fileBytes);
    const std::uint64_t needed = (width * bitsPerPixel + 7) / 8 * height;
    return needed <= stored * (compression == COMPRESSION_NONE ? 1 : kMaxExpansion);
}

// XResolution in its unit: an inch, a centimetre, or none (only an aspect ratio).
double Resolution(TIFF* tif) {
    float perUnit = 0;
    if (!TIFFGetField(tif, TIFFTAG_XRESOLUTION, &perUnit)) return 0;
    const auto unit = Tag<std::uint16_t>(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    if (unit == RESUNIT_INCH) return PixelsPerInch(perUnit, 1);
    if (unit == RESUNIT_CENTIMETER) return PixelsPerInch(perUnit, kCentimetresPerInch);
    return 0;
}

ImageError ReadTiff(TIFF* tif, std::uint64_t fileBytes, Image& img) {
    constexpr Format kTiff = Format::Tiff;
    std::uint32_t width = 0, height = 0;
    if (!TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width) || !TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height))
        return Corrupt(kTiff, "the picture's size is missing");
    if (width == 0 || height == 0 || width > INT32_MAX || height > INT32_MAX)
        return Corrupt(kTiff, "header gives a size of " + std::to_string(width) + " x " + std::to_string(height));
    if (ImageError e = CheckLimit(kTiff, width, height); !e.ok()) return e;
    const auto bps = Tag<std::uint16_t>(tif, TIFFTAG_BITSPERSAMPLE, 1);
    const auto spp = Tag<std::uint16_t>(tif, TIFFTAG_SAMPLESPERPIXEL, 1);
    if (!StoredBytesCanFill(tif, fileBytes, width, height, static_cast<unsigned>(bps) * spp))
        return DataTooShort(kTiff, width, height, StoredBytes(tif, fileBytes));
    const auto planar = Tag<std::uint16_t>(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    std::uint16_t photometric = 0;
    if (!TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric)) return Corrupt(kTiff, "the colour model is missing");
    img.pixelsPerInch = Resolution(tif);
    std::uint32_t iccLength = 0;
    void* icc = nullptr;
    if (photometric != PHOTOMETRIC_SEPARATED && TIFFGetField(tif, TIFFTAG_ICCPROFILE, &iccLength, &icc) && icc)
        img.iccProfile.assign(static_cast<const std::uint8_t*>(icc), static_cast<const std::uint8_t*>(icc) + iccLength);
    std::uint16_t extraCount = 0;
    std::uint16_t* extra = nullptr;
    TIFFGetFieldDefaulted(tif, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
    const int w = static_cast<int>(width), h = static_cast<int>(height);

    const bool grey = photometric == PHOTOMETRIC_MINISBLACK || photometric == PHOTOMETRIC_MINISWHITE;
    const bool indexed = (grey || photometric == PHOTOMETRIC_PALETTE) && spp == 1 && (bps == 1 || bps == 4 || bps == 8);
    const bool grey16 = grey && spp == 1 && bps == 16;
    const bool rgb = photometric == PHOTOMETRIC_RGB && (spp == 3 || spp == 4) && (bps == 8 || bps == 16);
    if (TIFFIsTiled(tif) || planar != PLANARCONFIG_CONTIG || !(indexed || grey16 || rgb))
        return ReadAsRgba(tif, img, w, h, extraCount > 0);

    const int depth = indexed ? bps : grey16 ? 8 : spp == 4 ? 32 : 24;
    if (indexed || grey16) {
        const int entries = grey16 ? 256 : 1 << bps;
        if (photometric == PHOTOMETRIC_PALETTE) {
            std::uint16_t *r = nullptr, *g = nullptr, *b = nullptr;
            if (!TIFFGetField(tif, TIFFTAG_COLORMAP, &r, &g, &b)) return Corrupt(kTiff, "the colour map is missing");
            // Some writers store 8-bit values in the 16-bit map.
            const bool eightBit = std::all_of(r, r + entries, [](std::uint16_t v) { return v < 256; }) &&
                                  std::all_of(g, g + entries, [](std::uint16_t v) { return v < 256; }) &&
                                  std::all_of(b, b + entries, [](std::uint16_t v) { return v < 256; });
            const int shift = eightBit ? 0 : 8;
            img.palette.resize(static_cast<std::size_t>(entries));
            for (int i = 0; i < entries; ++i)
                img.palette[i] = {static_cast<std::uint8_t>(r[i] >> shift), static_cast<std::uint8_t>(g[i] >> shift),
                                  static_cast<std::uint8_t>(b[i] >> shift)};
        } else {
            img.palette = GreyPalette(entries);
            if (photometric == PHOTOMETRIC_MINISWHITE) std::reverse(img.palette.begin(), img.palette.end());
        }
    }
    if (ImageError e = Allocate(img, kTiff, w, h, depth); !e.ok()) return e;

    const tmsize_t lineSize = TIFFScanlineSize(tif);
    const std::size_t packed = (static_cast<std::size_t>(w) * spp * bps + 7) / 8;
    if (lineSize <= 0 || static_cast<std::size_t>(lineSize) != packed) return Failed();
    if (!ReadStrips(tif, img, packed, bps == 16 ? spp : 0)) return Failed();
    return {};
}

bool WriteTiff(TIFF* tif, const Image& image) {
    const bool paletted = image.bits <= 8;
    const bool grey = image.bits == 8 && IsGreyRamp(image.palette);
    const int spp = paletted ? 1 : image.bits == 32 ? 4 : 3;
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, static_cast<std::uint32_t>(image.width));
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, static_cast<std::uint32_t>(image.height));
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, static_cast<std::uint16_t>(paletted ? image.bits : 8));
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, static_cast<std::uint16_t>(spp));
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
    TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_LZW);
    if (!paletted) TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (image.pixelsPerInch > 0) {
        TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
        TIFFSetField(tif, TIFFTAG_XRESOLUTION, static_cast<float>(image.pixelsPerInch));
        TIFFSetField(tif, TIFFTAG_YRESOLUTION, static_cast<float>(image.pixelsPerInch));
    }
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                 grey ? PHOTOMETRIC_MINISBLACK : paletted ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    if (ProfileFits(image.iccProfile, grey))
        TIFFSetField(tif, TIFFTAG_ICCPROFILE, static_cast<std::uint32_t>(image.iccProfile.size()), image.iccProfile.data());
    if (spp == 4) {
        std::uint16_t alpha = EXTRASAMPLE_UNASSALPHA;
        TIFFSetField(tif, TIFFTAG_EXTRASAMPLES, 1, &alpha);
    }
    if (paletted && !grey) {
        const std::size_t entries = std::size_t{1} << image.bits;
        std::vector<std::uint16_t> r(entries), g(entries), b(entries);
        for (std::size_t i = 0; i < entries && i < image.palette.size(); ++i) {
            r[i] = static_cast<std::uint16_t>(image.palette[i].r * 257);
            g[i] = static_cast<std::uint16_t>(image.palette[i].g * 257);
            b[i] = static_cast<std::uint16_t>(image.palette[i].b * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, r.data(), g.data(), b.data());
    }
    TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tif, 0));

    std::vector<std::uint8_t> line(image.stride);
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.row(y);
        if (paletted) {
            std::memcpy(line.data(), in, image.stride);
        } else {
            std::uint8_t* out = line.data();
            for (int x = 0; x < image.width; ++x, in += spp, out += spp) {
                out[0] = in[2];
                out[1] = in[1];
                out[2] = in[0];
                if (spp == 4) out[3] = in[3];
            }
        }
        if (TIFFWriteScanline(tif, line.data(), static_cast<std::uint32_t>(y), 0) < 0) return false;
    }
    return TIFFWriteDirectory(tif) != 0;
}

}  // namespace

ImageError DecodeTiff(ByteReader& in, Image& out) {
    Messages messages;
    Input input{in};
    Image img;
    ImageError error;
    {
        TiffPtr tif = Open("rm", &input, ReadProc, NoWrite, ReaderSeek, ReaderSize, &messages);
        error = !tif || messages.errorSeen ? Failed() : ReadTiff(tif.get(), in.size(), img);
    }
    if (error.ok() && messages.errorSeen) error = Failed();
    if (error.ok()) {
        img.source = Format::Tiff;
        out = std::move(img);
        return {};
    }
    // A call that failed over bytes past the end: the file was cut short.
    if (input.ranOut && error.code == ImageErrc::Corrupt) error = EndsEarly(Format::Tiff, in.size());
    if (!messages.first.empty()) error.detail += " (libtiff: " + messages.first + ")";
    return error;
}

bool EncodeTiff(const Image& image, std::vector<std::uint8_t>& out) {
    if (image.empty()) return false;
    if (image.bits == 16) {
        Image wide = image;
        return ChangeDepth(wide, 24, PaletteMethod::Fixed) && EncodeTiff(wide, out);
    }
    Sink sink;
    {
        Messages messages;
        TiffPtr tif = Open("w", &sink, SinkRead, SinkWrite, SinkSeek, SinkSize, &messages);
        if (!tif || !WriteTiff(tif.get(), image) || messages.errorSeen) return false;
    }
    out.insert(out.end(), sink.bytes.begin(), sink.bytes.end());
    return true;
}

}  // namespace picobject
