/*
 * Flattens 32-bit pictures onto white and tells whether any pixel is not opaque; other depths
 * count as opaque.
 */
#include "picobject/OverWhite.h"

namespace picobject {

bool HasTransparency(const Image& image) {
    if (image.bits != 32) return false;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width; ++x)
            if (p[4 * x + 3] != 255) return true;
    }
    return false;
}

Image OverWhite(const Image& image) {
    Image out;
    if (image.bits != 32) return out;
    out.source = image.source;
    out.iccProfile = image.iccProfile;
    if (!out.Allocate(image.width, image.height, 24, false)) return out;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.row(y);
        std::uint8_t* o = out.row(y);
        for (int x = 0; x < image.width; ++x, in += 4, o += 3) {
            // Alpha 0 gives 255 whatever the colour; black at alpha 128 gives 127.
            for (int c = 0; c < 3; ++c) o[c] = BlendOver(in[c], in[3], 255);
        }
        // The blend writes three bytes per pixel, so the rest of the row up to the stride is
        // zeroed here.
        for (std::size_t i = 3 * static_cast<std::size_t>(image.width); i < out.stride; ++i) out.row(y)[i] = 0;
    }
    return out;
}

}  // namespace picobject
