// WebP, written by libwebp: lossless at quality 100, else lossy at that quality.
#include <webp/encode.h>

#include "picobject/Codecs.h"
#include "picobject/Depth.h"

namespace picobject {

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
    out.insert(out.end(), encoded, encoded + size);
    WebPFree(encoded);
    return true;
}

}  // namespace picobject
