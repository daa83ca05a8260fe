#pragma once
// The library's picture as something wxWidgets can draw (the drawing half of the image object).
#include <wx/image.h>

#include "picobject/Image.h"
#include "view/ViewGeometry.h"

namespace view {

// RGB of any depth; palette indexes past the palette read as black, and a picture with alpha is
// shown over white.
wxImage PictureToWxImage(const picobject::Image& picture);
// Only the part inside `part` (clamped to the picture): what a window shows of a large one.
wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part);
// Row y as PictureToWxImage gives it: width RGB triples into `out`.
void RgbRow(const picobject::Image& picture, int y, unsigned char* out);

}  // namespace view
