// Writes the seed corpora of the fuzz targets into the folder given, one folder per target, all
// made here by our own encoders and writers: small pictures of every format and depth (plus the
// run-length variants our encoders do not write, animations put together from our still files;
// JPEG XL by libjxl's encoder, SVG written by hand), shortcuts, hand-off messages and INI texts.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <tuple>
#include <vector>

#include <avif/avif.h>
#include <libheif/heif.h>
#include <jxl/encode.h>
#include <jxl/encode_cxx.h>
#include <zlib.h>

#include "picobject/ImageFile.h"
#include "platform/HandOffMessage.h"
#include "platform/ShellLink.h"
#include "platform/WindowsShortcuts.h"

namespace fs = std::filesystem;
using namespace picobject;
using Bytes = std::vector<std::uint8_t>;

namespace {

// main sets the folder before it makes seeds; Put and ShortcutSeeds build their paths on it.
fs::path g_out;
int g_written = 0;

// Writes one seed as g_out/target/name and counts it. A name used twice within a target replaces
// the earlier file but is counted twice, so names must differ. A file that cannot be opened leaves
// the stream failed, and the throw ends the run in main with exit code 1.
void Put(const std::string& target, const std::string& name, const Bytes& bytes) {
    fs::create_directories(g_out / target);
    std::ofstream out(g_out / target / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + (g_out / target / name).string());
    ++g_written;
}

Bytes FromText(std::string_view text) { return Bytes(text.begin(), text.end()); }

// A small picture with runs and changes in every row; 8 bits either colours or the grey ramp.
Image Pattern(int bits, bool grey = false) {
    Image image;
    const int width = 13, height = 7;  // odd sizes: rows need padding at every depth
    image.Allocate(width, height, bits);
    if (bits <= 8) {
        // The grey levels or colours are spread evenly over the palette. At 4 bits entry 1 gives v
        // = 255 / 15 = 17, a colour of 17, 238, 37; at 8 bits v equals i, so in the grey ramp an
        // index is its own grey level, which Jxl relies on.
        const int entries = 1 << bits;
        for (int i = 0; i < entries; ++i) {
            const auto v = static_cast<std::uint8_t>(i * 255 / (entries - 1));
            image.palette.push_back(grey ? Rgb{v, v, v} : Rgb{v, static_cast<std::uint8_t>(255 - v),
                                                             static_cast<std::uint8_t>(i * 37)});
        }
    }
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = image.row(y);
        for (int x = 0; x < width; ++x) {
            // For example x = 5, y = 2 gives v = 35 + 6 = 41: index 1 at 1 bit, 9 at 4 bits, and
            // 451 - 256 = 195 at 8 bits.
            const unsigned v = x < 5 ? y : x * 7 + y * 3;  // a run at the start of each row
            switch (bits) {
                // The 1 and 4-bit cases OR their bits in, leftmost pixel in the highest bits, so
                // they need a row that starts as zeros.
                case 1: row[x >> 3] |= (v & 1) << (7 - (x & 7)); break;
                case 4: row[x >> 1] |= (v & 15) << ((x & 1) ? 0 : 4); break;
                case 8: row[x] = static_cast<std::uint8_t>(v * 11); break;
                case 16: row[2 * x] = static_cast<std::uint8_t>(v * 9); row[2 * x + 1] = v & 0x7F; break;
                default:
                    // Channel c is v * (c + 5) modulo 256: v = 41 gives 205, 246, 31 and, at 32
                    // bits, an alpha of 72. Alpha thus varies over the picture, and is 0 in the
                    // run of row 0.
                    for (int c = 0; c < bits / 8; ++c) row[x * bits / 8 + c] = static_cast<std::uint8_t>(v * (c + 5));
            }
        }
    }
    return image;
}

// A BMP in RLE8 or RLE4: encoded runs, absolute runs, a delta, line ends and the picture's end.
Bytes RleBmp(const Image& image) {
    // Takes 4 or 8 bits only: any other depth would be read as 8. It also counts on the first five
    // pixels of a row being equal, as Pattern makes them, because one run stands for all five.
    const bool four = image.bits == 4;
    Bytes data;
    auto index = [&](int x, int y) {
        const std::uint8_t* row = image.row(y);
        return four ? (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15 : row[x];
    };
    // A BMP's rows are stored bottom up, so the stream starts with the last row and y counts down
    // to the top.
    for (int y = image.height - 1; y >= 0; --y) {
        if (y == 1) {  // a delta past this row to the third pixel of the top one, which a run ends
            // The end of row 2 left the position at the start of row 1; the delta moves it 2 right
            // and 1 up, to x = 2 in row 0. The run of 13 - 2 = 11 pixels then reaches the right
            // edge. Row 1 and the first two pixels of row 0 are never written by the stream.
            data.insert(data.end(), {0, 2, 2, 1});
            data.insert(data.end(), {static_cast<std::uint8_t>(image.width - 2),
                                     static_cast<std::uint8_t>(four ? 0x12 : 3)});
            break;
        }
        // An RLE4 run alternates between the two halves of its byte, so the index goes into both:
        // 3 * 17 = 0x33.
        data.insert(data.end(), {5, static_cast<std::uint8_t>(four ? index(0, y) * 17 : index(0, y))});
        // Here 13 - 5 = 8 pixels. A count below 3 after the zero byte would be read as a line end,
        // the picture's end or a delta, so the picture must be at least 8 pixels wide.
        const int rest = image.width - 5;  // absolute mode, padded to 16 bits
        data.insert(data.end(), {0, static_cast<std::uint8_t>(rest)});
        Bytes absolute;
        // RLE4 packs two pixels to a byte, the first in the high half. The count starts at x = 5,
        // so an even offset opens a byte and the odd one after it fills that byte.
        for (int x = 5; x < image.width; ++x) {
            if (!four) absolute.push_back(static_cast<std::uint8_t>(index(x, y)));
            else if ((x - 5) % 2 == 0) absolute.push_back(static_cast<std::uint8_t>(index(x, y) << 4));
            else absolute.back() |= static_cast<std::uint8_t>(index(x, y));
        }
        // With 8 pixels the run takes 8 bytes, or 4 at 4 bits, both even; the padding byte comes
        // in only at other widths.
        if (absolute.size() % 2) absolute.push_back(0);
        data.insert(data.end(), absolute.begin(), absolute.end());
        data.insert(data.end(), {0, 0});
    }
    data.insert(data.end(), {0, 1});

    Bytes file;
    std::vector<std::uint8_t> plain;
    // The headers and palette are borrowed from our uncompressed BMP: everything before the pixel
    // offset held at byte 10. Two bytes of that offset are enough for a palette of at most 256
    // entries.
    EncodeBmp(image, plain);
    const std::uint32_t offset = plain[10] | plain[11] << 8;
    file.assign(plain.begin(), plain.begin() + offset);
    // Compression 1 is RLE8 and 2 is RLE4. The field has four bytes, but the other three are
    // already zero in an uncompressed file.
    file[30] = four ? 2 : 1;  // compression
    const auto put32 = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    };
    // The size of the pixel data and the size of the whole file both change with compression, so
    // the borrowed header needs new values.
    put32(34, static_cast<std::uint32_t>(data.size()));
    put32(2, static_cast<std::uint32_t>(offset + data.size()));
    file.insert(file.end(), data.begin(), data.end());
    return file;
}

// Our raw Targa turned into run-length packets (repeat packets for runs, raw ones between).
Bytes RleTga(const Image& image) {
    Bytes plain;
    EncodeTga(image, plain);
    // Bits are rounded up to whole bytes, so 15 or 16 bits both make 2.
    const std::size_t pixelBytes = (plain[16] + 7) / 8;
    // Pixels follow the 18-byte header, the id text and the colour map, if there is one. A map of
    // 256 entries at 24 bits with no id puts them at 18 + 256 * 3 = 786.
    const std::size_t start = 18 + plain[0] + (plain[1] ? (plain[5] | plain[6] << 8) * ((plain[7] + 7) / 8) : 0);
    Bytes file(plain.begin(), plain.begin() + static_cast<std::ptrdiff_t>(start));
    // Targa types 1, 2 and 3 (mapped, colour, grey) become their run-length forms 9, 10 and 11.
    file[2] |= 8;
    const std::size_t count = (plain.size() - start) / pixelBytes;
    auto same = [&](std::size_t a, std::size_t b) {
        return std::equal(plain.begin() + start + a * pixelBytes, plain.begin() + start + (a + 1) * pixelBytes,
                          plain.begin() + start + b * pixelBytes);
    };
    // The pixels are taken as one stream, so a run is not stopped at the end of a row. It stops at
    // 128 because the packet's count has seven bits and holds the length less one.
    for (std::size_t i = 0; i < count;) {
        std::size_t run = 1;
        while (i + run < count && run < 128 && same(i, i + run)) ++run;
        const auto first = plain.begin() + static_cast<std::ptrdiff_t>(start + i * pixelBytes);
        if (run > 1) {
            // A run of five pixels is 0x84 followed by the pixel once.
            file.push_back(static_cast<std::uint8_t>(0x80 | (run - 1)));
            file.insert(file.end(), first, first + static_cast<std::ptrdiff_t>(pixelBytes));
        } else {
            // A count of 0 is a raw packet of one pixel, so neighbouring single pixels are not
            // joined into a longer packet.
            file.push_back(0);
            file.insert(file.end(), first, first + static_cast<std::ptrdiff_t>(pixelBytes));
        }
        i += run;
    }
    return file;
}

// A JPEG XL of the picture (8, 24 or 32 bits; its B, G, R bytes taken as R, G, B), lossless or
// lossy, as a bare codestream or in the container.
Bytes Jxl(const Image& image, bool lossless, bool container) {
    // One channel is grey, three are colour and four are colour with alpha. The 8-bit picture's
    // indices go in as grey samples without its palette, so it must be the grey ramp.
    const auto channels = static_cast<std::uint32_t>(image.bits / 8);
    auto encoder = JxlEncoderMake(nullptr);
    JxlBasicInfo info;
    JxlEncoderInitBasicInfo(&info);
    info.xsize = static_cast<std::uint32_t>(image.width);
    info.ysize = static_cast<std::uint32_t>(image.height);
    info.bits_per_sample = 8;
    info.num_color_channels = channels == 1 ? 1 : 3;
    // Alpha is an extra channel to libjxl: the colour channels stay at 3, and alpha_bits and
    // num_extra_channels have to agree.
    info.alpha_bits = channels == 4 ? 8 : 0;
    info.num_extra_channels = channels == 4 ? 1 : 0;
    // libjxl encodes losslessly only when the picture keeps its original profile; otherwise it
    // converts the colours to its own space.
    info.uses_original_profile = lossless;
    JxlColorEncoding colour;
    JxlColorEncodingSetToSRGB(&colour, channels == 1);
    JxlEncoderFrameSettings* settings = JxlEncoderFrameSettingsCreate(encoder.get(), nullptr);
    // The last value is the row alignment: 13 pixels of 3 bytes are 39, padded to 40. The
    // picture's buffer is handed over as it is, so its rows must be padded the same way.
    const JxlPixelFormat format{channels, JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
    // The order counts: container and basic info come before the colour encoding, and all of them
    // before the frame. The first call that fails stops the chain.
    if (JxlEncoderUseContainer(encoder.get(), container) != JXL_ENC_SUCCESS ||
        JxlEncoderSetBasicInfo(encoder.get(), &info) != JXL_ENC_SUCCESS ||
        JxlEncoderSetColorEncoding(encoder.get(), &colour) != JXL_ENC_SUCCESS ||
        (lossless ? JxlEncoderSetFrameLossless(settings, JXL_TRUE) : JxlEncoderSetFrameDistance(settings, 1.5f)) !=
            JXL_ENC_SUCCESS ||
        JxlEncoderAddImageFrame(settings, &format, image.pixels.data(), image.pixels.size()) != JXL_ENC_SUCCESS)
        throw std::runtime_error("cannot encode a JPEG XL seed");
    // Tells the encoder that no frame follows; without it the output would not be brought to its
    // end.
    JxlEncoderCloseInput(encoder.get());
    Bytes out(4096);
    std::size_t used = 0;
    // Collects the output, doubling the buffer whenever it runs full. Resizing may move the
    // buffer, so the write position is kept as a count in used and the pointer is worked out again
    // on each pass.
    for (;;) {
        std::uint8_t* next = out.data() + used;
        std::size_t left = out.size() - used;
        const JxlEncoderStatus status = JxlEncoderProcessOutput(encoder.get(), &next, &left);
        used = out.size() - left;
        if (status == JXL_ENC_SUCCESS) break;
        if (status != JXL_ENC_NEED_MORE_OUTPUT) throw std::runtime_error("cannot encode a JPEG XL seed");
        out.resize(out.size() * 2);
    }
    out.resize(used);
    return out;
}

// Hand-written drawings: shapes, a gradient, text, a reference within the document, the XML
// prologue's parts, and one compressed as .svgz is.
void SvgSeeds() {
    const std::string drawings[] = {
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="13" height="7"><rect width="5" height="7" fill="#f80"/></svg>)svg",
        R"svg(<?xml version="1.0" encoding="UTF-8"?><!-- seed --><!DOCTYPE svg [<!ENTITY c "#08f">]>)svg"
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 26 14"><defs><linearGradient id="g">)svg"
        R"svg(<stop offset="0" stop-color="&c;"/><stop offset="1" stop-opacity="0"/></linearGradient></defs>)svg"
        R"svg(<circle cx="9" cy="7" r="6" fill="url(#g)" stroke="#000"/><use href="#p" x="3"/>)svg"
        R"svg(<path id="p" d="M1 13 Q13 0 25 13z" fill-opacity=".5"/></svg>)svg",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="2cm" height="10mm"><text x="2" y="20">Kx</text>)svg"
        R"svg(<filter id="b"><feGaussianBlur stdDeviation="2"/></filter><rect width="30" height="9" filter="url(#b)"/></svg>)svg",
        R"svg(<svg:svg xmlns:svg="http://www.w3.org/2000/svg"><svg:rect x="3" y="2" width="9" height="4"/></svg:svg>)svg",
    };
    // The number goes up only in the second Put, so a drawing has the same name in both folders.
    int n = 0;
    for (const std::string& text : drawings) {
        const Bytes bytes = FromText(text);
        Put("svg", "drawing" + std::to_string(n) + ".svg", bytes);
        Put("decode", "drawing" + std::to_string(n++) + ".svg", bytes);
    }
    z_stream z{};
    Bytes packed(4096);
    // Adding 16 to the window bits asks zlib for a gzip header and trailer, which is what an .svgz
    // file has, in place of zlib's own.
    deflateInit2(&z, 9, Z_DEFLATED, 16 + MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(drawings[1].data()));
    z.avail_in = static_cast<uInt>(drawings[1].size());
    z.next_out = packed.data();
    z.avail_out = static_cast<uInt>(packed.size());
    // One call has to take the whole input and finish within the 4096 bytes; anything but the
    // stream's end counts as failure.
    if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("cannot compress an SVG seed");
    packed.resize(z.total_out);
    deflateEnd(&z);
    Put("svg", "drawing.svgz", packed);
    Put("decode", "drawing.svgz", packed);
}

void PictureSeeds() {
    struct Kind {
        std::string name;
        Image image;
    };
    // Six depths, the grey ramp and a palette with a transparent entry: eight kinds, which the
    // loop below writes in eight formats. The kind's name starts the file name and keeps the three
    // 8-bit kinds apart.
    std::vector<Kind> kinds;
    for (int bits : {1, 4, 8, 16, 24, 32}) kinds.push_back({std::to_string(bits), Pattern(bits)});
    kinds.push_back({"8grey", Pattern(8, true)});
    Image transparent = Pattern(8);
    transparent.transparentIndex = 3;
    kinds.push_back({"8transparent", transparent});

    // Runs on across both loops, so it is 8 * kind + format: the 4-bit GIF has n = 9 and gets
    // operation 9.
    int n = 0;
    for (const Kind& kind : kinds) {
        for (Format format :
             {Format::Bmp, Format::Gif, Format::Pcx, Format::Tga, Format::Jpeg, Format::Tiff, Format::Png, Format::Webp}) {
            Bytes bytes;
            if (!EncodeImage(kind.image, format, EncodeOptions{}, bytes))
                throw std::runtime_error("cannot encode a " + kind.name + "-bit seed");
            const std::string name = kind.name + ExtensionFor(format);
            // Written before the selector byte goes in: the decode target takes the plain file,
            // while the pipeline target reads data[0] as the operation and decodes from data[1]
            // on.
            Put("decode", name, bytes);
            // The pipeline's first byte picks the operation: every operation meets every format.
            bytes.insert(bytes.begin(), static_cast<std::uint8_t>(n++ % 12));
            Put("pipeline", name, bytes);
        }
    }
    // WebP's lossless kind (quality 100) beside the lossy one the loop above made.
    for (int bits : {24, 32}) {
        Bytes bytes;
        if (!EncodeImage(Pattern(bits), Format::Webp, EncodeOptions{100}, bytes))
            throw std::runtime_error("cannot encode a lossless WebP seed");
        Put("decode", std::to_string(bits) + "lossless.webp", bytes);
    }
    // Only depths of whole bytes per channel, as Jxl requires. The container form goes to the jxl
    // target alone; the bare codestream goes to the decode target too.
    for (const Image& image : {Pattern(8, true), Pattern(24), Pattern(32)})
        for (const bool lossless : {true, false}) {
            const std::string name = std::to_string(image.bits) + (lossless ? "lossless" : "lossy");
            Put("jxl", name + ".jxl", Jxl(image, lossless, false));
            Put("jxl", name + "-box.jxl", Jxl(image, lossless, true));
            Put("decode", name + ".jxl", Jxl(image, lossless, false));
        }
    SvgSeeds();
    for (int bits : {4, 8}) Put("decode", "rle" + std::to_string(bits) + ".bmp", RleBmp(Pattern(bits)));
    for (int bits : {8, 16, 24, 32}) Put("decode", "rle" + std::to_string(bits) + ".tga", RleTga(Pattern(bits)));
    Put("decode", "rlegrey.tga", RleTga(Pattern(8, true)));
}

// The pattern's B, G, R(, A) as R, G, B(, A) rows of `stride` bytes.
void PutRgb(const Image& image, std::uint8_t* rows, std::size_t stride) {
    // Takes 24 or 32 bits only. The two row lengths may differ: the source is found through row(),
    // the target through the stride its encoder chose.
    const int channels = image.bits / 8;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* from = image.row(y) + x * channels;
            std::uint8_t* to = rows + stride * static_cast<std::size_t>(y) + x * channels;
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (channels == 4) to[3] = from[3];
        }
}

Bytes HeicSeed(const Image& image) {
    // The C handles are released by hand in one place near the end, which is also reached after a
    // failure, so they start as null rather than undefined.
    heif_context* context = heif_context_alloc();
    heif_encoder* encoder = nullptr;
    heif_image* picture = nullptr;
    heif_image_handle* handle = nullptr;
    const bool alpha = image.bits == 32;
    // The chain stops at the first failure, so the picture's plane is asked for only once it has
    // been added.
    bool ok = heif_context_get_encoder_for_format(context, heif_compression_HEVC, &encoder).code == heif_error_Ok &&
              heif_image_create(image.width, image.height, heif_colorspace_RGB,
                                alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, &picture)
                      .code == heif_error_Ok &&
              heif_image_add_plane(picture, heif_channel_interleaved, image.width, image.height, 8).code == heif_error_Ok;
    if (ok) {
        // libheif may pad its rows, so the stride it reports is used rather than width times
        // channels.
        int stride = 0;
        PutRgb(image, heif_image_get_plane(picture, heif_channel_interleaved, &stride), static_cast<std::size_t>(stride));
        heif_encoder_set_lossy_quality(encoder, 50);
        ok = heif_context_encode_image(context, picture, encoder, nullptr, &handle).code == heif_error_Ok;
    }
    Bytes bytes;
    // libheif hands over the finished file through this callback, and the last argument of
    // heif_context_write arrives as out. The lambda captures nothing, as it has to turn into a
    // plain C function pointer.
    heif_writer writer{1, [](heif_context*, const void* data, std::size_t size, void* out) {
                           auto* b = static_cast<Bytes*>(out);
                           b->insert(b->end(), static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
                           return heif_error{heif_error_Ok, heif_suberror_Unspecified, ""};
                       }};
    ok = ok && heif_context_write(context, &writer, &bytes).code == heif_error_Ok;
    heif_image_handle_release(handle);
    heif_image_release(picture);
    heif_encoder_release(encoder);
    heif_context_free(context);
    // Thrown only after the releases above, which an earlier throw would skip.
    if (!ok || bytes.empty()) throw std::runtime_error("cannot encode a HEIC seed");
    return bytes;
}

Bytes AvifSeed(const Image& image, bool lossless) {
    // 4:4:4 keeps a chroma sample for each pixel; subsampling would lose colour even in the
    // lossless seed.
    avifImage* picture = avifImageCreate(image.width, image.height, 8, AVIF_PIXEL_FORMAT_YUV444);
    // The identity matrix stores the RGB values as they are, avoiding the rounding of a YUV
    // conversion. It must be set before avifImageRGBToYUV, which reads it.
    if (lossless) picture->matrixCoefficients = AVIF_MATRIX_COEFFICIENTS_IDENTITY;
    avifRGBImage rgb;
    // Takes size and depth from the picture. The format is then chosen before the pixels are
    // allocated, because the row length depends on it.
    avifRGBImageSetDefaults(&rgb, picture);
    rgb.format = image.bits == 32 ? AVIF_RGB_FORMAT_RGBA : AVIF_RGB_FORMAT_RGB;
    avifRGBImageAllocatePixels(&rgb);
    PutRgb(image, rgb.pixels, rgb.rowBytes);
    avifEncoder* encoder = avifEncoderCreate();
    encoder->speed = AVIF_SPEED_FASTEST;
    // Quantizer 0 for colour and alpha is the other half of lossless; without this line the
    // encoder keeps its default quantizers.
    if (lossless) encoder->minQuantizer = encoder->maxQuantizer = encoder->minQuantizerAlpha = encoder->maxQuantizerAlpha = 0;
    avifRWData out = AVIF_DATA_EMPTY;
    const bool ok = avifImageRGBToYUV(picture, &rgb) == AVIF_RESULT_OK && avifEncoderWrite(encoder, picture, &out) == AVIF_RESULT_OK;
    // Copied before out is freed. After a failure out may still be empty, which gives an empty
    // vector and the throw below.
    const Bytes bytes(out.data, out.data + out.size);
    avifRWDataFree(&out);
    avifEncoderDestroy(encoder);
    avifRGBImageFreePixels(&rgb);
    avifImageDestroy(picture);
    if (!ok || bytes.empty()) throw std::runtime_error("cannot encode an AVIF seed");
    return bytes;
}

// Read only here: libheif's HEVC encoder (x265) and libavif's AV1 encoder (libaom) make them, opaque
// and with alpha, for the HEIC and AVIF decoders' own targets and the one of every decoder.
void HeifSeeds() {
    for (int bits : {24, 32}) {
        const Image image = Pattern(bits);
        const std::string name = std::to_string(bits);
        // The first tuple fixes the element type that the braces after it are converted to. The
        // list is built whole, so all three encodings are done before the first file is written.
        for (const auto& [target, file, bytes] :
             {std::tuple{"heif", name + ".heic", HeicSeed(image)}, {"avif", name + ".avif", AvifSeed(image, false)},
              {"avif", name + "lossless.avif", AvifSeed(image, true)}}) {
            Put(target, file, bytes);
            Put("decode", file, bytes);
        }
    }
}

// Low byte first, as both GIF and RIFF store numbers: 0x1234 becomes 34 12. Higher bits are
// dropped.
void Put16(Bytes& out, unsigned v) { out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8)}); }
void Put24(Bytes& out, unsigned v) {
    out.insert(out.end(), {static_cast<std::uint8_t>(v), static_cast<std::uint8_t>(v >> 8), static_cast<std::uint8_t>(v >> 16)});
}
void Put32(Bytes& out, unsigned v) {
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// Our GIF's picture three times, each frame placed elsewhere (the last past the screen's edge)
// with its own delay and disposal (keep, background, previous), a transparent index, a loop count.
Bytes AnimatedGif() {
    Image image = Pattern(8);
    Bytes still;
    EncodeImage(image, Format::Gif, EncodeOptions{}, still);
    // Bit 7 of byte 10 says there is a global colour table, and the low three bits n give it
    // 2^(n+1) entries of 3 bytes: n = 7 gives 3 << 8 = 768, which puts the picture at 13 + 768 =
    // 781.
    const std::size_t table = (still[10] & 0x80) ? 3u << ((still[10] & 7) + 1) : 0;
    const std::size_t picture = 13 + table;  // the image descriptor: no extension before it
    Bytes file(still.begin(), still.begin() + static_cast<std::ptrdiff_t>(picture));
    // The extensions added below belong to GIF89a, so the signature has to say so.
    std::copy_n("GIF89a", 6, file.begin());
    // The application extension that sets looping: an 11-byte name, then a block of 3 bytes (1 and
    // the loop count, here 2), then the zero that ends the blocks.
    file.insert(file.end(), {0x21, 0xFF, 11});
    file.insert(file.end(), {'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1});
    Put16(file, 2);
    file.push_back(0);
    const int places[3][2] = {{0, 0}, {4, 2}, {9, 3}};
    for (int i = 0; i < 3; ++i) {
        // The graphic control block before each frame. The disposal sits from bit 2 up and bit 0
        // turns on the transparent index: the flags are 5, 9 and 13 for disposals 1, 2 and 3. The
        // delays are 0, 5 and 10 hundredths of a second, the transparent indices 0, 7 and 14.
        file.insert(file.end(), {0x21, 0xF9, 4, static_cast<std::uint8_t>(((i + 1) << 2) | 1)});
        Put16(file, static_cast<unsigned>(5 * i));
        file.insert(file.end(), {static_cast<std::uint8_t>(7 * i), 0});
        // From the image descriptor up to the still's trailer, which is left off because it may
        // stand only once, after the last frame.
        Bytes block(still.begin() + static_cast<std::ptrdiff_t>(picture), still.end() - 1);
        // Bytes 1 and 3 are the low bytes of left and top; the places must stay below 256. The
        // last frame, 13 pixels wide at x = 9, reaches to 22.
        block[1] = static_cast<std::uint8_t>(places[i][0]);
        block[3] = static_cast<std::uint8_t>(places[i][1]);
        file.insert(file.end(), block.begin(), block.end());
    }
    file.push_back(0x3B);
    return file;
}

// Our lossless WebP's bitstream as two frames of an animation on a larger canvas: the second
// offset, blended, disposed to the background.
Bytes AnimatedWebp() {
    Bytes still;
    EncodeImage(Pattern(32), Format::Webp, EncodeOptions{100}, still);
    // Skips RIFF, its size and WEBP. The chunk keeps its own header and padding, so it can be
    // placed in a frame unchanged.
    const Bytes bitstream(still.begin() + 12, still.end());  // the VP8L chunk whole
    const Image image = Pattern(32);
    Bytes chunks = {'V', 'P', '8', 'X'};
    Put32(chunks, 10);
    chunks.insert(chunks.end(), {0x12, 0, 0, 0});  // animation and alpha
    // The canvas is stored less one: 13 + 5 = 18 means 19 pixels wide, and 7 + 3 = 10 means 11
    // high.
    Put24(chunks, static_cast<unsigned>(image.width + 5));
    Put24(chunks, static_cast<unsigned>(image.height + 3));
    chunks.insert(chunks.end(), {'A', 'N', 'I', 'M'});
    // Six bytes: the background colour, stored as B, G, R, A, and a loop count of 3.
    Put32(chunks, 6);
    Put32(chunks, 0xFF204060);
    Put16(chunks, 3);
    for (int i = 0; i < 2; ++i) {
        chunks.insert(chunks.end(), {'A', 'N', 'M', 'F'});
        // The frame's own fields take 16 bytes: five numbers of 3 bytes and the flags.
        Put32(chunks, static_cast<unsigned>(16 + bitstream.size()));
        // Positions are stored halved, so the second frame lies at x = 4, y = 2 and ends at 17 by
        // 9, within the canvas of 19 by 11.
        Put24(chunks, static_cast<unsigned>(i * 2));  // x / 2
        Put24(chunks, static_cast<unsigned>(i));      // y / 2
        Put24(chunks, static_cast<unsigned>(image.width - 1));
        Put24(chunks, static_cast<unsigned>(image.height - 1));
        // Durations in milliseconds: 40, then 100.
        Put24(chunks, static_cast<unsigned>(40 + 60 * i));
        chunks.push_back(i == 0 ? 0x03 : 0x01);  // both disposed to the background, the second blended
        chunks.insert(chunks.end(), bitstream.begin(), bitstream.end());
    }
    Bytes file = {'R', 'I', 'F', 'F'};
    // The RIFF size leaves out its own first 8 bytes but counts the four letters of WEBP.
    Put32(file, static_cast<unsigned>(4 + chunks.size()));
    file.insert(file.end(), {'W', 'E', 'B', 'P'});
    file.insert(file.end(), chunks.begin(), chunks.end());
    return file;
}

// The animations go to the decode target as well, whose readers give a single picture; the stills
// below go to the frames target alone.
void AnimationSeeds() {
    for (const auto& [name, bytes] : {std::pair{"animated.gif", AnimatedGif()}, std::pair{"animated.webp", AnimatedWebp()}}) {
        Put("frames", name, bytes);
        Put("decode", name, bytes);
    }
    // Stills are one-frame animations to the reader.
    for (Format format : {Format::Gif, Format::Webp}) {
        Bytes bytes;
        EncodeImage(Pattern(8), format, EncodeOptions{}, bytes);
        Put("frames", std::string("still") + ExtensionFor(format), bytes);
    }
}

void ShortcutSeeds() {
    // CreateShortcut writes to a path, so the shortcuts are made in a folder of their own, read
    // back and stored through Put. The folder is removed afterwards, or it would stay among the
    // corpora.
    const fs::path made = g_out / "shortcut-made";
    fs::create_directories(made);
    // An ASCII path, accented letters, an empty target, a name of 300 letters, and characters of
    // three and four UTF-8 bytes; the last kind needs two units in UTF-16.
    const std::vector<std::string> targets = {
        "/srv/pictures/cat.jpg", "/srv/Bilder/K\xC3\xA4se \xC3\xBC\xC3\xA9.bmp", "",
        "/srv/pictures/" + std::string(300, 'a') + ".tif", "/srv/\xE6\x97\xA5\xE6\x9C\xAC/\xF0\x9F\x90\x88.png"};
    for (std::size_t i = 0; i < targets.size(); ++i) {
        const fs::path lnk = made / ("ours" + std::to_string(i) + ".lnk");
        if (!platform::CreateShortcut(targets[i], lnk.string()))
            throw std::runtime_error("cannot write a shortcut seed");
        std::ifstream in(lnk, std::ios::binary);
        Put("shortcut", lnk.filename().string(), Bytes(std::istreambuf_iterator<char>(in), {}));
    }
    fs::remove_all(made);
    for (const WindowsShortcut& shortcut : WindowsShortcuts()) Put("shortcut", shortcut.name + ".lnk", shortcut.bytes.bytes());
}

void HandOffSeeds() {
    // Whole messages, so that the target gets past its first decoding: plain, with a quoted name,
    // with both texts empty, and with UTF-8 in both.
    const platform::HandOffMessage messages[] = {
        {60000, "kalidrome /srv/pictures/cat.jpg", "/srv/pictures"},
        {60000, "kalidrome \"a b.bmp\"", "/srv"},
        {60000, "", ""},
        {1, "kalidrome K\xC3\xA4se.gif", "/srv/\xE6\x97\xA5"},
    };
    int n = 0;
    for (const auto& message : messages) Put("handoff", "message" + std::to_string(n++), platform::EncodeHandOff(message));
}

void IniSeeds() {
    using namespace std::string_literals;
    // The s suffix keeps the NULs that separate text, section, entry and value in the ini target;
    // a plain literal would end at the first. A digit straight after \0 would become part of the
    // escape. Where a part is missing or is not a name to the target, as with the spaces in Recent
    // File List, it uses Settings or Entry.
    const std::string texts[] = {
        "[Settings]\nFrame=kalidrome-1000\nClassName=kalidrome\n\0Settings\0Frame\0kalidrome-2000"s,
        "[Recent File List]\r\nFile1=/srv/a.bmp\r\nFile2=/srv/b.jpg\r\n\0Recent File List\0File3\0/srv/c.gif"s,
        "; comment\n# other\n[A]\nx = 1\n[a]\nX=2\n\n[B]\ny=line\\none\\\\two\\r\0B\0y\0new\nvalue\\"s,
        "no section=1\n[Last]\nkey=without final newline"s,
        "[Empty]\n\n\n[ Spaced ]\n  k  =  v  \n\0Spaced\0k\0"s,
        "garbage ]\n[unclosed\n=novalue\n[]\nempty=section\n\0Other\0New\0x"s,
    };
    int n = 0;
    for (const auto& text : texts) Put("ini", "text" + std::to_string(n++), FromText(text));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s FOLDER\n", argv[0]);
        return 2;
    }
    g_out = argv[1];
    try {
        // Deletes the given folder with everything in it, so that seeds of an earlier run do not
        // linger. It must come before the first Put.
        fs::remove_all(g_out);
        PictureSeeds();
        HeifSeeds();
        AnimationSeeds();
        ShortcutSeeds();
        HandOffSeeds();
        IniSeeds();
    } catch (const std::exception& e) {
        // Failures to encode or write arrive here as exceptions, and the run returns 1, apart from
        // 2 for wrong usage. Seeds written before the failure stay in the folder.
        std::fprintf(stderr, "make-seeds: %s\n", e.what());
        return 1;
    }
    std::printf("make-seeds: %d seeds in %s\n", g_written, g_out.c_str());
    return 0;
}
