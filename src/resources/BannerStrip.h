#pragma once
// The link banner's strip (bitmap 160) as the bytes of an 8-bit BMP file, drawn at build time by
// tools/kalidrome-banner.
#include <cstddef>

namespace res {

extern const unsigned char kBannerStripBmp[];
extern const std::size_t kBannerStripBmpSize;

}  // namespace res
