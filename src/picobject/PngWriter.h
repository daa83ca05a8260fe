#pragma once
// The picture as a PNG file in memory, for a paste that waits for it and a save: speed before
// size. Palette pictures keep their indexes (PLTE, unfiltered, a transparent index in tRNS);
// 16 and 24 bits become RGB, 32 bits
// RGBA, each row with the Average filter. The rows are compressed in bands of about a megabyte on
// several threads (ISA-L's deflate, each band flushed to a byte boundary so that the bands join
// into the one zlib stream PNG wants); libpng writes the file around them.
#include <atomic>
#include <cstdint>
#include <vector>

#include "picobject/Image.h"

namespace picobject {

// Empty for an empty picture, when `stop` turned true before the end, or when memory ran out.
std::vector<std::uint8_t> EncodePng(const Image& picture, unsigned threads, const std::atomic<bool>& stop);

}  // namespace picobject
