#pragma once
// Colour depth conversion: any depth the model holds (1, 4, 8, 16, 24, 32) to 8, 16, 24 or 32 bits.
#include "picobject/Image.h"

namespace picobject {

// How a palette is built when a picture goes to 8 bits.
//   Popularity  the 256 most frequent colours (counted at 5 bits per channel)
//   MedianCut   Heckbert's median cut of the colour histogram
//   Fixed       a fixed 6x7x6 colour cube plus 4 greys, the same for every picture
enum class PaletteMethod { Popularity = 0, MedianCut = 1, Fixed = 2 };

// Converts the picture in place. To 16 bits colours keep 5 bits per channel; to 32 bits alpha
// is 255 (a 32-bit source keeps its alpha); to 24 bits alpha is dropped. Going to 8 bits, a
// picture with at most 256 distinct colours keeps them exactly, whatever the method; otherwise
// a palette is built with `method` and each pixel takes its nearest palette colour (no dithering:
// see Depth.cpp for the measured reason). Converting to the present depth changes nothing.
// Returns false, leaving the picture unchanged, for an empty picture or a depth other than
// 8, 16, 24 or 32.
bool ChangeDepth(Image& image, int bits, PaletteMethod method);

}  // namespace picobject
