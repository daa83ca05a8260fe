#include "view/PictureBitmap.h"

#include <algorithm>
#include <array>
#include <cstdint>


namespace view {
namespace {

std::array<picobject::Rgb, 256> FullPalette(const picobject::Image& picture) {
    std::array<picobject::Rgb, 256> palette{};
    for (size_t i = 0; i < picture.palette.size() && i < palette.size(); ++i) palette[i] = picture.palette[i];
    return palette;
}

// Pixels [x0, x0 + w) of row y.
void ConvertRow(const picobject::Image& picture, const std::array<picobject::Rgb, 256>& palette, int y, int x0,
                int w, unsigned char* out) {
    const std::uint8_t* in = picture.row(y);
    switch (picture.bits) {
        case 1:
        case 4:
        case 8: {
            const int bits = picture.bits;
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = x0; x < x0 + w; ++x) {
                const int shift = (perByte - 1 - x % perByte) * bits;
                const picobject::Rgb& c = palette[(in[x / perByte] >> shift) & mask];
                *out++ = c.r;
                *out++ = c.g;
                *out++ = c.b;
            }
            break;
        }
        case 16:
            in += 2 * static_cast<size_t>(x0);
            for (int x = 0; x < w; ++x) {
                const unsigned v = in[2 * x] | (in[2 * x + 1] << 8);
                const unsigned r = (v >> 10) & 31, g = (v >> 5) & 31, b = v & 31;
                *out++ = static_cast<unsigned char>((r << 3) | (r >> 2));
                *out++ = static_cast<unsigned char>((g << 3) | (g >> 2));
                *out++ = static_cast<unsigned char>((b << 3) | (b >> 2));
            }
            break;
        case 24:
            in += 3 * static_cast<size_t>(x0);
            for (int x = 0; x < w; ++x, in += 3) {
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
            }
            break;
        case 32:
            in += 4 * static_cast<size_t>(x0);
            for (int x = 0; x < w; ++x, in += 4) {
                const unsigned a = in[3];
                // Over white: c * a + 255 * (255 - a), divided by 255 with rounding.
                for (int c = 2; c >= 0; --c) {
                    const unsigned v = in[c] * a + 255 * (255 - a) + 127;
                    *out++ = static_cast<unsigned char>((v + (v >> 8)) >> 8);
                }
            }
            break;
        default:
            break;
    }
}

}  // namespace

void RgbRow(const picobject::Image& picture, int y, unsigned char* out) {
    ConvertRow(picture, FullPalette(picture), y, 0, picture.width, out);
}

wxImage PictureToWxImage(const picobject::Image& picture) {
    return PictureToWxImage(picture, Rect{0, 0, picture.width, picture.height});
}

wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part) {
    const Rect r{std::max(0, part.x), std::max(0, part.y), std::min(part.width, picture.width - std::max(0, part.x)),
                 std::min(part.height, picture.height - std::max(0, part.y))};
    if (picture.empty() || r.width <= 0 || r.height <= 0) return {};
    wxImage image(r.width, r.height, false);
    const auto palette = FullPalette(picture);
    unsigned char* data = image.GetData();
    const size_t rowBytes = static_cast<size_t>(r.width) * 3;
    for (int y = 0; y < r.height; ++y)
        ConvertRow(picture, palette, r.y + y, r.x, r.width, data + rowBytes * static_cast<size_t>(y));
    return image;
}

}  // namespace view
