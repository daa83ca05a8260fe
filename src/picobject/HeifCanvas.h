#pragma once
// The sizes a HEIF file's derived pictures (grids of tiles, overlays) ask libheif for, read from
// the file's boxes before libheif makes a buffer for them (internal to the image library).
#include "picobject/ImageError.h"
#include "platform/ByteReader.h"

namespace picobject {

// TooLarge, with the reason, for a grid whose output or whose tiles added up, or an overlay whose
// canvas, is over Image::kMaxPixels; Ok else, also for boxes it cannot make sense of (libheif
// judges those).
ImageError CheckHeifCanvases(platform::ByteReader in, Format format);

}  // namespace picobject
