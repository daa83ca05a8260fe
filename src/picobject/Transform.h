#pragma once
// Whole-picture transforms that move or negate pixels without changing the depth or the palette.
#include "picobject/Image.h"

namespace picobject {

// Turns the picture clockwise by 90, 180 or 270 degrees; 90 and 270 swap width and height.
// Works at every depth (1 and 4-bit pixels are moved bit by bit); depth and palette stay.
// Returns false, leaving the picture unchanged, for any other angle or an empty picture.
bool Rotate(Image& image, int degrees);

// Mirrors the picture left to right, at every depth; depth and palette stay.
void Reverse(Image& image);

// The negative: each colour channel c becomes 255 - c (16 bits: 31 - c per 5-bit channel).
// Palette pictures invert their palette and keep their indexes; alpha of 32-bit pictures stays.
void Invert(Image& image);

}  // namespace picobject
