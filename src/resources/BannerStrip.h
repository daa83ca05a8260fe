#pragma once
// The link banner's strip (bitmap 160) as the bytes of an 8-bit BMP file, drawn at build time by
// tools/kalidrome-banner.
#include <cstddef>

namespace res {

extern const unsigned char kBannerStripBmp[];
extern const std::size_t kBannerStripBmpSize;
// The same drawn at twice the size: frames of 128 x 64.
extern const unsigned char kBannerStrip2xBmp[];
extern const std::size_t kBannerStrip2xBmpSize;

}  // namespace res
