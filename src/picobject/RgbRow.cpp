#include "picobject/RgbRow.h"

#include <array>

#include "picobject/PictureParts.h"

namespace picobject {

void RgbRow(const Image& picture, int y, int x0, int w, std::uint8_t* out) {
    const std::uint8_t* in = picture.row(y);
    switch (picture.bits) {
        case 1:
        case 4:
        case 8: {
            std::array<Rgb, 256> palette{};
            for (std::size_t i = 0; i < picture.palette.size() && i < palette.size(); ++i) palette[i] = picture.palette[i];
            const int bits = picture.bits;
            const int perByte = 8 / bits;
            const int mask = (1 << bits) - 1;
            for (int x = x0; x < x0 + w; ++x) {
                const int shift = (perByte - 1 - x % perByte) * bits;
                const Rgb& c = palette[static_cast<std::size_t>((in[x / perByte] >> shift) & mask)];
                *out++ = c.r;
                *out++ = c.g;
                *out++ = c.b;
            }
            break;
        }
        case 16:
            in += 2 * static_cast<std::size_t>(x0);
            for (int x = 0; x < w; ++x, in += 2) {
                const unsigned v = in[0] | (in[1] << 8);
                for (const unsigned five : {(v >> 10) & 31, (v >> 5) & 31, v & 31})
                    *out++ = Widen5(five);
            }
            break;
        case 24:
            in += 3 * static_cast<std::size_t>(x0);
            for (int x = 0; x < w; ++x, in += 3) {
                *out++ = in[2];
                *out++ = in[1];
                *out++ = in[0];
            }
            break;
        default: break;
    }
}

}  // namespace picobject
