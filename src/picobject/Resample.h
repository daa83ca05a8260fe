#pragma once
// Resampling a picture to a new size.
#include "picobject/Image.h"

namespace picobject {

// Resamples the picture in place to exactly width x height. Each direction is filtered
// separately: shrinking averages the source area that falls on each target pixel (no aliasing),
// enlarging uses Catmull-Rom cubic interpolation, clamped to 0..255 (no ringing overflow).
// A stretch to the present size leaves the picture exactly as it is.
// Depths: 24 and 32 bits stay (alpha is filtered like a colour, not premultiplied: pictures
// here are shown opaque); 16 bits is filtered at 8 bits per channel and stored back at 16;
// 1, 4 and 8-bit palette pictures become 24 bits, because the blended colours are not in their
// palette (re-quantizing would add a second loss; Change Depth brings them back to 8 on request).
// `threads` splits the rows over that many threads; 0 takes one per hardware core.
// Returns false, leaving the picture unchanged, for an empty picture, a size that is not
// positive or a result above Image::kMaxPixels.
bool Stretch(Image& image, int width, int height, unsigned threads = 0);
// The same resampling into a new picture, leaving the source as it is; empty when refused.
Image Stretched(const Image& image, int width, int height, unsigned threads = 0);

}  // namespace picobject
