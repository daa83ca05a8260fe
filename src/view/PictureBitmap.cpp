#include "view/PictureBitmap.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "picobject/OverWhite.h"
#include "picobject/RgbRow.h"
#include "picobject/SrgbTransform.h"

namespace view {
namespace {

// The grey behind pixel (x, y) of a picture with alpha.
unsigned BackdropAt(Backdrop backdrop, int x, int y) {
    if (backdrop == Backdrop::White) return 255;
    return ((x / kCheckerSide + y / kCheckerSide) % 2) ? kCheckerDark : 255;
}

// Pixels [x0, x0 + w) of row y. Colour with alpha is made sRGB (through `toSrgb`, unless null)
// before it goes over the backdrop, in `scratch`.
void ConvertRow(const picobject::Image& picture, int y, int x0, int w, Backdrop backdrop,
                const picobject::SrgbTransform* toSrgb, std::vector<std::uint8_t>& scratch, unsigned char* out) {
    if (picture.bits != 32) {
        picobject::RgbRow(picture, y, x0, w, out);
        return;
    }
    const std::uint8_t* in = picture.row(y) + 4 * static_cast<size_t>(x0);
    if (toSrgb) {
        scratch.assign(in, in + 4 * static_cast<size_t>(w));
        toSrgb->Apply(scratch.data(), static_cast<size_t>(w));
        in = scratch.data();
    }
    for (int x = x0; x < x0 + w; ++x, in += 4) {
        const unsigned under = in[3] == 255 ? 0 : BackdropAt(backdrop, x, y);
        for (int c = 2; c >= 0; --c) *out++ = picobject::BlendOver(in[c], in[3], under);
    }
}

}  // namespace

wxImage PictureToWxImage(const picobject::Image& picture) {
    return PictureToWxImage(picture, Rect{0, 0, picture.width, picture.height}, Backdrop::White);
}

wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part, Backdrop backdrop) {
    const Rect r{std::max(0, part.x), std::max(0, part.y), std::min(part.width, picture.width - std::max(0, part.x)),
                 std::min(part.height, picture.height - std::max(0, part.y))};
    if (picture.empty() || r.width <= 0 || r.height <= 0) return {};
    wxImage image(r.width, r.height, false);
    unsigned char* data = image.GetData();
    const size_t rowBytes = static_cast<size_t>(r.width) * 3;
    // The file's own colours, as its embedded profile describes them, shown in the screen's sRGB.
    const bool alpha = picture.bits == 32;
    const std::shared_ptr<const picobject::SrgbTransform> toSrgb = picobject::SrgbTransform::For(
        picture.iccProfile, alpha ? picobject::PixelLayout::Bgra : picobject::PixelLayout::Rgb);
    std::vector<std::uint8_t> scratch;
    for (int y = 0; y < r.height; ++y)
        ConvertRow(picture, r.y + y, r.x, r.width, backdrop, alpha ? toSrgb.get() : nullptr, scratch,
                   data + rowBytes * static_cast<size_t>(y));
    if (toSrgb && !alpha) toSrgb->Apply(data, static_cast<size_t>(r.width) * static_cast<size_t>(r.height));
    return image;
}

}  // namespace view
