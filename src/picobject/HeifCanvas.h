#pragma once
// The sizes a HEIF file's pictures (items, grids of tiles, overlays) ask libheif or libavif for,
// read from the file's boxes before the library makes a buffer for them (internal to the image
// library).
#include "picobject/ImageError.h"
#include "platform/ByteReader.h"

namespace picobject {

// TooLarge, with the reason, for an item whose ispe, a grid whose output or whose tiles added up,
// or an overlay whose canvas, is over Image::kMaxPixels; Ok else, also for boxes it cannot make
// sense of (libheif or libavif judges those).
ImageError CheckHeifCanvases(platform::ByteReader in, Format format);

// Whether the file was cut short: its last top-level box is unfinished, or an item's data is
// placed past its end.
bool HeifFileEndsEarly(platform::ByteReader in);

}  // namespace picobject
