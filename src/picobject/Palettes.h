#pragma once
// Palette helpers the codecs share (internal to the library).
#include <cstdint>
#include <vector>

#include "picobject/Image.h"

namespace picobject {

inline std::vector<Rgb> GreyPalette(int entries) {
    std::vector<Rgb> palette(static_cast<std::size_t>(entries));
    for (int i = 0; i < entries; ++i) {
        auto v = static_cast<std::uint8_t>(entries > 1 ? i * 255 / (entries - 1) : 0);
        palette[static_cast<std::size_t>(i)] = {v, v, v};
    }
    return palette;
}

// True for a 256-entry palette where entry i is the grey i.
inline bool IsGreyRamp(const std::vector<Rgb>& palette) {
    return palette == GreyPalette(256);
}

// True when every pixel of a palette picture names an entry its palette has.
bool IndexesInPalette(const Image& image);

// The same picture with one byte per palette index (1 and 4-bit pictures widened to 8 bits).
Image WidenIndexes(const Image& image);

}  // namespace picobject
