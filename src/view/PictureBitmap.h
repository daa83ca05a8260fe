#pragma once
// The library's picture as something wxWidgets can draw (the drawing half of the image object).
#include <wx/image.h>

#include "picobject/Image.h"
#include "view/ViewGeometry.h"

namespace view {

// What shows through a picture's transparent pixels: white on paper and in other programs, a
// checkerboard of kCheckerSide squares (white and kCheckerDark grey, from the picture's corner) on
// screen, so that transparency is seen as such.
enum class Backdrop { White, Checkerboard };
inline constexpr int kCheckerSide = 8;
inline constexpr unsigned kCheckerDark = 204;

// RGB of any depth, in sRGB when the picture carries a colour profile (see SrgbTransform);
// palette indexes past the palette read as black, and a picture with alpha is shown over white.
wxImage PictureToWxImage(const picobject::Image& picture);
// Only the part inside `part` (clamped to the picture): what a window shows of a large one.
wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part, Backdrop backdrop);

}  // namespace view
