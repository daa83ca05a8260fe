#pragma once
// The library's picture as something wxWidgets can draw (the drawing half of the image object).
#include <wx/graphics.h>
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
// What a quick look left unwritten is white.
wxImage PictureToWxImage(const picobject::Image& picture);
// Only the part inside `part` (clamped to the picture): what a window shows of a large one.
wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part, Backdrop backdrop);

// The picture as the screen shows it, in sRGB over the checkerboard: 32 bits, B, G, R, 255, which is
// the byte order of an opaque cairo image. Made off the window thread for what a window shows.
picobject::Image ShownPixels(const picobject::Image& picture);
// A bitmap of `part` of a picture for drawing through renderer: of ShownPixels' result the
// bytes are taken as they are; of any other picture, its colours in sRGB over the checkerboard.
wxGraphicsBitmap ScreenBitmap(wxGraphicsRenderer& renderer, const picobject::Image& picture, const Rect& part,
                              bool shownPixels);

}  // namespace view
