#pragma once
// Resampling a picture to a new size.
#include "picobject/Image.h"

namespace picobject {

// Resamples the picture in place to exactly width x height. Each direction is filtered
// separately: shrinking averages the source area that falls on each target pixel (no aliasing),
// enlarging uses Catmull-Rom cubic interpolation, clamped to 0..255 (no ringing overflow).
// A stretch to the present size leaves the picture exactly as it is.
// Depths: 24 and 32 bits stay as they are (alpha is resampled with the colours); 16 bits is
// resampled at 8 bits per channel and stored back at 16; 1, 4 and 8-bit palette pictures are
// resampled in full colour and become 24 bits, because blended colours are not in the palette
// (a palette picture that is only reduced by whole copies of rows and columns, so shows no new
// colours, would still lose its palette: predictability wins over saving a few bytes).
// `threads` splits the rows over that many threads; 0 takes one per hardware core.
// Returns false, leaving the picture unchanged, for an empty picture, a size that is not
// positive or a result above Image::kMaxPixels.
bool Stretch(Image& image, int width, int height, unsigned threads = 0);

}  // namespace picobject
