// WebP, read by libwebp: still pictures whole, an animation's first frame on its canvas.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include <webp/decode.h>
#include <webp/demux.h>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"

namespace picobject {

using platform::ByteReader;

namespace {

ImageError StatusFailure(VP8StatusCode status, std::uint64_t fileBytes) {
    switch (status) {
        case VP8_STATUS_NOT_ENOUGH_DATA: return EndsEarly(Format::Webp, fileBytes);
        case VP8_STATUS_UNSUPPORTED_FEATURE: return Unsupported(Format::Webp, "a feature libwebp does not read");
        case VP8_STATUS_OUT_OF_MEMORY: throw std::bad_alloc();
        case VP8_STATUS_BITSTREAM_ERROR: return Corrupt(Format::Webp, "libwebp: the bitstream is broken");
        default: return Corrupt(Format::Webp, "libwebp: status " + std::to_string(status));
    }
}

struct AnimDecoderDeleter {
    void operator()(WebPAnimDecoder* decoder) const { WebPAnimDecoderDelete(decoder); }
};

// The first frame as the animation shows it: drawn on its canvas, with alpha.
ImageError FirstFrame(const std::vector<std::uint8_t>& bytes, Image& image) {
    WebPAnimDecoderOptions options;
    if (!WebPAnimDecoderOptionsInit(&options)) return Unsupported(Format::Webp, "libwebp's animation reader is too old");
    options.color_mode = MODE_BGRA;
    options.use_threads = 0;
    const WebPData data{bytes.data(), bytes.size()};
    std::unique_ptr<WebPAnimDecoder, AnimDecoderDeleter> decoder(WebPAnimDecoderNew(&data, &options));
    if (!decoder) return Corrupt(Format::Webp, "the animation's frames cannot be read");
    WebPAnimInfo info;
    if (WebPAnimDecoderGetInfo(decoder.get(), &info)) image.frameCount = static_cast<int>(std::max(1u, info.frame_count));
    std::uint8_t* canvas = nullptr;
    int timestamp = 0;
    if (!WebPAnimDecoderGetNext(decoder.get(), &canvas, &timestamp) || !canvas)
        return Corrupt(Format::Webp, "the animation's first frame cannot be decoded");
    const std::size_t rowBytes = 4 * static_cast<std::size_t>(image.width);
    for (int y = 0; y < image.height; ++y)
        std::copy(canvas + rowBytes * static_cast<std::size_t>(y), canvas + rowBytes * static_cast<std::size_t>(y + 1),
                  image.row(y));
    return {};
}

// The ICCP chunk of an extended file; empty when there is none.
std::vector<std::uint8_t> Profile(const std::vector<std::uint8_t>& bytes) {
    std::vector<std::uint8_t> profile;
    const WebPData data{bytes.data(), bytes.size()};
    WebPDemuxer* demux = WebPDemux(&data);
    if (!demux) return profile;
    WebPChunkIterator chunk;
    if ((WebPDemuxGetI(demux, WEBP_FF_FORMAT_FLAGS) & ICCP_FLAG) && WebPDemuxGetChunk(demux, "ICCP", 1, &chunk)) {
        profile.assign(chunk.chunk.bytes, chunk.chunk.bytes + chunk.chunk.size);
        WebPDemuxReleaseChunkIterator(&chunk);
    }
    WebPDemuxDelete(demux);
    return profile;
}

}  // namespace

ImageError DecodeWebp(ByteReader& in, Image& out) {
    const std::vector<std::uint8_t> bytes = in.Bytes(static_cast<std::size_t>(in.size()));
    if (!in.ok()) return EndsEarly(Format::Webp, in.size());
    WebPBitstreamFeatures features;
    if (const VP8StatusCode status = WebPGetFeatures(bytes.data(), bytes.size(), &features); status != VP8_STATUS_OK)
        return StatusFailure(status, bytes.size());
    // The header's canvas decides before libwebp makes any buffer of its own.
    if (ImageError limit = CheckLimit(Format::Webp, static_cast<std::uint64_t>(features.width),
                                      static_cast<std::uint64_t>(features.height));
        !limit.ok())
        return limit;
    const bool alpha = features.has_alpha || features.has_animation;
    Image image;
    if (ImageError sized = Allocate(image, Format::Webp, features.width, features.height, alpha ? 32 : 24); !sized.ok())
        return sized;
    if (features.has_animation) {
        if (ImageError error = FirstFrame(bytes, image); !error.ok()) return error;
    } else {
        WebPDecoderConfig config;
        if (!WebPInitDecoderConfig(&config)) return Unsupported(Format::Webp, "libwebp's decoder is too old");
        config.output.colorspace = alpha ? MODE_BGRA : MODE_BGR;
        config.output.is_external_memory = 1;
        config.output.u.RGBA.rgba = image.pixels.data();
        config.output.u.RGBA.stride = static_cast<int>(image.stride);
        config.output.u.RGBA.size = image.pixels.size();
        const VP8StatusCode status = WebPDecode(bytes.data(), bytes.size(), &config);
        WebPFreeDecBuffer(&config.output);
        if (status != VP8_STATUS_OK) return StatusFailure(status, bytes.size());
    }
    image.iccProfile = Profile(bytes);
    image.source = Format::Webp;
    out = std::move(image);
    return {};
}

}  // namespace picobject
