#pragma once
// A picture's row as the colours it shows, for writers and for drawing.
#include <cstdint>

#include "picobject/Image.h"

namespace picobject {

// Pixels [x0, x0 + w) of row y of a picture of up to 24 bits as R, G, B triples: palette entries
// (indexes past the palette read as black), 5-5-5 widened to 8 bits a channel (rounded, as ChangeDepth widens), 24 bits reordered.
void RgbRow(const Image& picture, int y, int x0, int w, std::uint8_t* out);

}  // namespace picobject
