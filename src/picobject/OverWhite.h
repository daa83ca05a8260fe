#pragma once
// Transparency for formats that cannot carry it.
#include <cstdint>

#include "picobject/Image.h"

namespace picobject {

// A colour of `alpha` over a grey: c * a + under * (255 - a), divided by 255 with rounding.
inline std::uint8_t BlendOver(unsigned colour, unsigned alpha, unsigned under) {
    const unsigned v = colour * alpha + under * (255 - alpha) + 127;
    return static_cast<std::uint8_t>((v + (v >> 8)) >> 8);
}

// Whether a 32-bit picture has any pixel less than opaque.
bool HasTransparency(const Image& image);

// The picture as it looks on white paper: 24 bits, every colour blended with white by its alpha.
// Empty when the picture is not 32 bits.
Image OverWhite(const Image& image);

}  // namespace picobject
