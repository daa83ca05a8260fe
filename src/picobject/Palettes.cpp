/*
 * Checks a picture's indexes against its palette's size, and unpacks narrower indexes to one byte
 * each.
 */
#include "picobject/Palettes.h"

#include "picobject/PictureParts.h"

namespace picobject {

bool IndexesInPalette(const Image& image) {
    if (image.bits > 8) return true;
    const std::size_t entries = image.palette.size();
    // At 4 bits, 16 entries cover every index a pixel can hold, so only a shorter palette needs
    // the scan.
    if (entries >= (std::size_t{1} << image.bits)) return true;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* row = image.row(y);
        for (int x = 0; x < image.width; ++x) {
            const int index = image.bits == 8 ? row[x] : GetPackedIndex(row, x, image.bits);
            if (static_cast<std::size_t>(index) >= entries) return false;
        }
    }
    return true;
}

Image WidenIndexes(const Image& image) {
    if (image.bits == 8) return image;
    Image wide;
    // Widening keeps each index's value, so the palette and the transparent index are copied as
    // they are, with no remapping.
    wide.palette = image.palette;
    wide.transparentIndex = image.transparentIndex;
    wide.source = image.source;
    wide.iccProfile = image.iccProfile;
    if (!wide.Allocate(image.width, image.height, 8)) return wide;
    for (int y = 0; y < image.height; ++y) {
        const std::uint8_t* in = image.row(y);
        std::uint8_t* out = wide.row(y);
        for (int x = 0; x < image.width; ++x) out[x] = static_cast<std::uint8_t>(GetPackedIndex(in, x, image.bits));
    }
    return wide;
}

}  // namespace picobject
