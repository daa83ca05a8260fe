// WebP, written by libwebp: lossless at quality 100, else lossy at that quality.
#include <webp/encode.h>
#include <webp/mux.h>

#include "picobject/Codecs.h"
#include "picobject/Depth.h"
#include "picobject/IccProfile.h"

namespace picobject {
namespace {

// The encoded file, as an extended one with an ICCP chunk when the picture has an RGB profile.
bool WithProfile(const std::uint8_t* encoded, std::size_t size, const std::vector<std::uint8_t>& profile,
                 std::vector<std::uint8_t>& out) {
    if (!ProfileFits(profile, false)) {
        out.insert(out.end(), encoded, encoded + size);
        return true;
    }
    const WebPData file{encoded, size};
    const WebPData icc{profile.data(), profile.size()};
    WebPMux* mux = WebPMuxCreate(&file, 0);
    WebPData assembled;
    WebPDataInit(&assembled);
    const bool ok = mux && WebPMuxSetChunk(mux, "ICCP", &icc, 0) == WEBP_MUX_OK &&
                    WebPMuxAssemble(mux, &assembled) == WEBP_MUX_OK;
    if (ok) out.insert(out.end(), assembled.bytes, assembled.bytes + assembled.size);
    WebPDataClear(&assembled);
    WebPMuxDelete(mux);
    return ok;
}

}  // namespace

bool EncodeWebp(const Image& image, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
    // WebP holds colour at 8 bits a channel, with or without alpha.
    Image colour;
    const Image* source = &image;
    if (image.bits != 24 && image.bits != 32) {
        colour = image;
        if (!ChangeDepth(colour, 24, options.palette)) return false;
        source = &colour;
    }
    const std::uint8_t* pixels = source->pixels.data();
    const int width = source->width, height = source->height, stride = static_cast<int>(source->stride);
    const bool lossless = options.quality >= 100;
    const auto quality = static_cast<float>(options.quality);
    std::uint8_t* encoded = nullptr;
    std::size_t size = 0;
    if (source->bits == 32)
        size = lossless ? WebPEncodeLosslessBGRA(pixels, width, height, stride, &encoded)
                        : WebPEncodeBGRA(pixels, width, height, stride, quality, &encoded);
    else
        size = lossless ? WebPEncodeLosslessBGR(pixels, width, height, stride, &encoded)
                        : WebPEncodeBGR(pixels, width, height, stride, quality, &encoded);
    if (size == 0) {
        WebPFree(encoded);
        return false;
    }
    const bool written = WithProfile(encoded, size, image.iccProfile, out);
    WebPFree(encoded);
    return written;
}

}  // namespace picobject
