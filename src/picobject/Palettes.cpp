#include "picobject/Palettes.h"

#include "picobject/PictureParts.h"

namespace picobject {

Image WidenIndexes(const Image& image) {
    if (image.bits == 8) return image;
    Image wide;
    wide.palette = image.palette;
    wide.transparentIndex = image.transparentIndex;
    wide.source = image.source;
    if (!wide.Allocate(image.width, image.height, 8)) return wide;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.row(y);
        std::uint8_t* out = wide.row(y);
        for (int x = 0; x < image.width; ++x) out[x] = static_cast<std::uint8_t>(GetPackedIndex(in, x, image.bits));
    }
    return wide;
}

}  // namespace picobject
