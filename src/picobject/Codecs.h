#pragma once
// The file formats. Decoders read untrusted bytes through a ByteReader and return why for
// anything they cannot read in full (`out` is then untouched); they check every size through
// Image::Allocate before allocating. Encoders append a whole file to `out`.
// Running out of memory is not a decode failure: it throws std::bad_alloc. BMP and Targa
// palette pictures whose pixels name entries missing from their palette are refused.
#include <cstdint>
#include <vector>

#include "picobject/Depth.h"
#include "picobject/Image.h"
#include "picobject/ImageError.h"
#include "platform/ByteReader.h"

namespace picobject {

struct EncodeOptions {
    int quality = 75;                                   // JPEG and WebP, 0..100 (WebP: 100 lossless)
    PaletteMethod palette = PaletteMethod::MedianCut;   // GIF, when the picture has more than 8 bits
};

// Recognises a format by its content (the reader is left at its start), reading at most
// kSniffBytes. Targa has no signature, so it is what is left when a plausible Targa header is found.
Format DetectFormat(platform::ByteReader& in);
// Enough for an SVG's XML declaration, comments and DOCTYPE before its root element.
inline constexpr std::size_t kSniffBytes = 4096;

// BMP: 1, 4, 8 (palette, RLE8, RLE4), 16 (5-5-5; other bit fields become 24), 24, 32 (B,G,R,A
// bit fields keep alpha; other bit fields become 24 or 32). Writes every depth bottom-up, 32 bits
// with an alpha mask.
[[nodiscard]] ImageError DecodeBmp(platform::ByteReader& in, Image& out);
bool EncodeBmp(const Image& image, std::vector<std::uint8_t>& out);

// PCX: 1 bit, 4 bits (4 planes or packed), 8 bits with the 256-colour palette, 24 and 32 bits
// (3 or 4 planes). Writes 1, 4, 8 as they are, 16 and 24 as 24, 32 as 32.
[[nodiscard]] ImageError DecodePcx(platform::ByteReader& in, Image& out);
bool EncodePcx(const Image& image, std::vector<std::uint8_t>& out);

// Targa: colour-mapped and grey 8 bits, 15/16, 24, 32, raw and RLE, either origin. Writes raw
// bottom-up: 1 and 4 bits as 8-bit colour-mapped, grey palettes as grey.
[[nodiscard]] ImageError DecodeTga(platform::ByteReader& in, Image& out);
bool EncodeTga(const Image& image, std::vector<std::uint8_t>& out);

// GIF: the first frame on its logical screen, with its transparent index (and in
// Image::frameCount how many frames the file holds; Animation.h reads them). Writes 8 bits (fewer
// palette bits when the palette is small); deeper pictures are quantized on a copy first.
[[nodiscard]] ImageError DecodeGif(platform::ByteReader& in, Image& out);
bool EncodeGif(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);

// The window a quick look is for (both sides positive); {0, 0} for none. Fitted, the picture
// is scaled into it; at actual size it shows the picture's top rows.
struct PreviewBox {
    int width = 0;
    int height = 0;
    bool actualSize = false;
};

// JPEG: greyscale decodes to 8 bits with a grey palette, CMYK and YCCK to 24 bits, the rest to
// 24 bits. Writes 24 bits (grey palette pictures as greyscale) at options.quality.
// With a box it decodes a quick look instead: fitted, at the largest of the decoder's reductions
// (1/2, 1/4, 1/8) whose size still covers the picture fitted into the box (Image::reduction says
// which); at actual size, the whole picture with only the rows the box shows decoded and the rest
// unwritten (Image::writtenRows), and of rows wider than the box only their left part
// (Image::writtenColumns). NoQuickLook when the quick look would not be much quicker than the picture.
[[nodiscard]] ImageError DecodeJpeg(platform::ByteReader& in, Image& out, PreviewBox box = {});
bool EncodeJpeg(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);

// TIFF: 1, 4, 8 bits palette or grey, RGB and RGBA at 8 or 16 bits per sample (16 scaled to 8),
// and whatever else libtiff can turn into RGBA. Writes LZW-compressed.
[[nodiscard]] ImageError DecodeTiff(platform::ByteReader& in, Image& out);
bool EncodeTiff(const Image& image, std::vector<std::uint8_t>& out);

// PNG (libpng): every colour type and depth, interlaced or not. Palette and grey pictures keep
// their indexes (1, 4 or 8 bits; 2-bit indexes become 4-bit, 16-bit grey 8-bit), RGB becomes 24
// bits, and anything with transparency (an alpha channel or tRNS) 32 bits with alpha. A header
// whose rows the file could not hold even at deflate's best ratio is refused before any pixel
// buffer.
[[nodiscard]] ImageError DecodePng(platform::ByteReader& in, Image& out);
// Writes every depth on every core, as PngWriter.h says.
bool EncodePng(const Image& image, std::vector<std::uint8_t>& out);

// WebP (libwebp), lossy or lossless: 32 bits with alpha when the file has alpha, else 24; of an
// animation its first frame on the canvas, at 32 bits. The canvas the header gives is checked
// against the limit before libwebp makes any buffer. Image::frameCount says how many frames.
[[nodiscard]] ImageError DecodeWebp(platform::ByteReader& in, Image& out);
// Writes 32 bits with alpha and 24 as they are, other depths as 24; lossless at quality 100,
// else lossy at options.quality.
bool EncodeWebp(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out);

// HEIC (libheif) and AVIF (libavif), read only: the primary picture, cropped to its clean
// aperture, turned and mirrored as the file says, 32 bits with alpha when it has alpha (not
// premultiplied), else 24 (deeper samples narrowed to 8 bits), with its ICC profile. The size
// shown, and that of every grid and overlay (their tiles added up), is checked against the limit
// before the library makes any buffer.
[[nodiscard]] ImageError DecodeHeif(platform::ByteReader& in, Image& out);
[[nodiscard]] ImageError DecodeAvif(platform::ByteReader& in, Image& out);

// JPEG XL (libjxl, on the cores its size gives work for), the bare codestream or the container: 32 bits with alpha when
// the file has alpha, else 24, grey without alpha 8 bits with a grey palette; of an animation its
// first frame. The pixels keep the file's colour space, whose ICC profile fills iccProfile
// when it is not sRGB (a lossy file whose original space only an ICC profile names comes as
// sRGB). The size the header gives is checked against the limit before libjxl gets any buffer.
[[nodiscard]] ImageError DecodeJxl(platform::ByteReader& in, Image& out);

// SVG (librsvg), plain or gzip-compressed, drawn at 32 bits with alpha at the document's size:
// its width and height (units at 96 per inch), else its viewBox, else what it draws from its
// origin. Nothing outside the bytes given is loaded. The size is checked against the limit before
// any pixel buffer, and a compressed document may unpack to 128 MiB at most.
[[nodiscard]] ImageError DecodeSvg(platform::ByteReader& in, Image& out);

}  // namespace picobject
