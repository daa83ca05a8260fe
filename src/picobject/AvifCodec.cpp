// AVIF, read by libavif (AV1 through dav1d on every core): the primary picture converted from
// YUV straight into the picture's rows on every core, cropped to its clean aperture, then turned
// and mirrored as its boxes say (libavif leaves all three to its caller).
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <avif/avif.h>

#include "picobject/Bands.h"
#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/HeifCanvas.h"
#include "picobject/Transform.h"

namespace picobject {

using platform::ByteReader;

namespace {

struct DecoderDeleter {
    void operator()(avifDecoder* decoder) const { avifDecoderDestroy(decoder); }
};

// libavif reads a file through the library's own reader; each read is kept until the next.
struct ReaderIO {
    avifIO io{};
    ByteReader reader;
    std::vector<std::uint8_t> buffer;

    explicit ReaderIO(ByteReader from) : reader(std::move(from)) {
        io.read = &ReaderIO::Read;
        io.sizeHint = reader.size();
        io.persistent = AVIF_FALSE;
        io.data = this;
    }
    static avifResult Read(avifIO* io, std::uint32_t flags, std::uint64_t offset, std::size_t size, avifROData* out) {
        auto* self = static_cast<ReaderIO*>(io->data);
        if (flags != 0 || offset > self->reader.size()) return AVIF_RESULT_IO_ERROR;
        size = static_cast<std::size_t>(std::min<std::uint64_t>(size, self->reader.size() - offset));
        self->buffer.resize(size);
        if (!self->reader.Seek(offset) || !self->reader.Read(self->buffer.data(), size)) return AVIF_RESULT_IO_ERROR;
        out->data = self->buffer.data();
        out->size = size;
        return AVIF_RESULT_OK;
    }
};

// libavif's failure; a file cut short, whatever libavif made of it, ends early.
ImageError Failure(avifResult result, const avifDecoder& decoder, Format format, const ByteReader& in) {
    std::string why = std::string("libavif: ") + avifResultToString(result);
    if (decoder.diag.error[0]) why += std::string(": ") + decoder.diag.error;
    if (HeifFileEndsEarly(in.From(0))) return EndsEarly(format, in.size());
    switch (result) {
        case AVIF_RESULT_TRUNCATED_DATA:
        case AVIF_RESULT_IO_ERROR: return EndsEarly(format, in.size());
        case AVIF_RESULT_OUT_OF_MEMORY: throw std::bad_alloc();
        case AVIF_RESULT_UNSUPPORTED_DEPTH:
        case AVIF_RESULT_NOT_IMPLEMENTED:
        case AVIF_RESULT_NO_CODEC_AVAILABLE: return Unsupported(format, why);
        default: return Corrupt(format, why);
    }
}

// Rows converted at a time by each core, into a buffer that stays in its cache.
constexpr std::uint32_t kChunkRows = 32;
// The rows and columns converted around a chunk (then dropped): the chroma upsampling of its
// edge rows and columns sees the neighbours it would see in the whole picture, so the chunks
// join without a seam, and a crop matches cropping the whole converted picture.
constexpr std::uint32_t kMargin = 4;

// [from, to) widened by the margin within [0, size), its start even (for subsampled chroma).
void Widen(std::uint32_t from, std::uint32_t to, std::uint32_t size, std::uint32_t& begin, std::uint32_t& end) {
    begin = (from > kMargin ? from - kMargin : 0) & ~1u;
    end = std::min(size, to + kMargin);
}

// Converts `crop` of the decoded picture into the image's rows (8 bits, B, G, R(, A), alpha not
// premultiplied). False when libavif cannot convert it.
bool Convert(const avifImage& decoded, const avifCropRect& crop, Image& image) {
    const std::uint32_t channels = static_cast<std::uint32_t>(image.bits / 8);
    std::uint32_t left = 0, right = 0;
    Widen(crop.x, crop.x + crop.width, decoded.width, left, right);
    bool failed = false;
    ForBands(image.height, 0, [&](int bandBegin, int bandEnd) {
        avifImage view;
        std::memset(&view, 0, sizeof view);
        std::vector<std::uint8_t> chunk;
        for (auto y = static_cast<std::uint32_t>(bandBegin); y < static_cast<std::uint32_t>(bandEnd); y += kChunkRows) {
            const std::uint32_t rows = std::min(kChunkRows, static_cast<std::uint32_t>(bandEnd) - y);
            std::uint32_t top = 0, bottom = 0;
            Widen(crop.y + y, crop.y + y + rows, decoded.height, top, bottom);
            const avifCropRect rect{left, top, right - left, bottom - top};
            avifRGBImage rgb;
            if (avifImageSetViewRect(&view, &decoded, &rect) != AVIF_RESULT_OK) {
                failed = true;
                return;
            }
            avifRGBImageSetDefaults(&rgb, &view);
            rgb.depth = 8;
            rgb.format = channels == 4 ? AVIF_RGB_FORMAT_BGRA : AVIF_RGB_FORMAT_BGR;
            rgb.alphaPremultiplied = AVIF_FALSE;
            rgb.rowBytes = rect.width * channels;
            chunk.resize(static_cast<std::size_t>(rgb.rowBytes) * rect.height);
            rgb.pixels = chunk.data();
            if (avifImageYUVToRGB(&view, &rgb) != AVIF_RESULT_OK) {
                failed = true;
                return;
            }
            const std::size_t used = static_cast<std::size_t>(crop.width) * channels;
            for (std::uint32_t r = 0; r < rows; ++r) {
                std::uint8_t* to = image.row(static_cast<int>(y + r));
                std::memcpy(to, chunk.data() + static_cast<std::size_t>(crop.y + y + r - top) * rgb.rowBytes +
                                    static_cast<std::size_t>(crop.x - left) * channels,
                            used);
                std::fill(to + used, to + image.stride, std::uint8_t{0});
            }
        }
    });
    return !failed;
}

// The clean aperture as a crop of the decoded picture; all of it when there is none, or when
// libavif finds it does not lie inside.
avifCropRect CleanAperture(const avifImage& decoded) {
    avifCropRect crop{0, 0, decoded.width, decoded.height};
    if (decoded.transformFlags & AVIF_TRANSFORM_CLAP) {
        avifDiagnostics diag;
        avifCropRect clap;
        // Odd offsets are fine here: the crop is taken after the conversion.
        if (avifCropRectConvertCleanApertureBox(&clap, &decoded.clap, decoded.width, decoded.height,
                                                AVIF_PIXEL_FORMAT_YUV444, &diag))
            crop = clap;
    }
    return crop;
}

// irot turns anticlockwise, then imir mirrors (0: top and bottom, 1: left and right).
void Orient(const avifImage& decoded, Image& image) {
    if ((decoded.transformFlags & AVIF_TRANSFORM_IROT) && decoded.irot.angle % 4 != 0)
        Rotate(image, 360 - 90 * (decoded.irot.angle % 4));
    if (decoded.transformFlags & AVIF_TRANSFORM_IMIR) {
        if (decoded.imir.mode == 0) Rotate(image, 180);
        Reverse(image);
    }
}

}  // namespace

ImageError DecodeAvif(ByteReader& in, Image& out) {
    const Format format = Format::Avif;
    if (ImageError canvas = CheckHeifCanvases(in.From(0), format); !canvas.ok()) return canvas;

    std::unique_ptr<ReaderIO> io;  // outlives the decoder, which looks at it when destroyed
    const std::unique_ptr<avifDecoder, DecoderDeleter> decoder(avifDecoderCreate());
    if (!decoder) throw std::bad_alloc();
    decoder->maxThreads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    decoder->imageSizeLimit = static_cast<std::uint32_t>(Image::kMaxPixels);
    decoder->imageDimensionLimit = 0;  // the limit is of pixels, whatever the sides
    // Files libheif reads (older encoders' missing pixi, an unusable clap) are read too.
    decoder->strictFlags = AVIF_STRICT_DISABLED;
    decoder->ignoreExif = decoder->ignoreXMP = AVIF_TRUE;
    avifDecoderSetSource(decoder.get(), AVIF_DECODER_SOURCE_PRIMARY_ITEM);

    // From memory in place when the reader holds the whole file, else through the reader.
    const std::span<const std::uint8_t> bytes = in.Memory();
    if (!bytes.empty()) {
        if (avifResult r = avifDecoderSetIOMemory(decoder.get(), bytes.data(), bytes.size()); r != AVIF_RESULT_OK)
            return Failure(r, *decoder, format, in);
    } else {
        io = std::make_unique<ReaderIO>(in.From(0));
        avifDecoderSetIO(decoder.get(), &io->io);
    }
    // libavif refuses here any item over its size limit, ours (the canvas check gave the reason).
    if (avifResult r = avifDecoderParse(decoder.get()); r != AVIF_RESULT_OK)
        return Failure(r, *decoder, format, in);
    if (avifResult r = avifDecoderNextImage(decoder.get()); r != AVIF_RESULT_OK)
        return Failure(r, *decoder, format, in);
    const avifImage& decoded = *decoder->image;
    if (!decoded.yuvPlanes[AVIF_CHAN_Y]) return Corrupt(format, "libavif gave no picture");

    const avifCropRect crop = CleanAperture(decoded);
    Image image;
    if (ImageError sized = Allocate(image, format, crop.width, crop.height, decoded.alphaPlane ? 32 : 24, false);
        !sized.ok())
        return sized;
    if (!Convert(decoded, crop, image)) return Unsupported(format, "libavif cannot convert its colours to RGB");
    Orient(decoded, image);
    image.iccProfile.assign(decoded.icc.data, decoded.icc.data + decoded.icc.size);
    image.source = format;
    out = std::move(image);
    return {};
}

}  // namespace picobject
