#include "view/PictureBitmap.h"

#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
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

Rect Clamped(const picobject::Image& picture, const Rect& part) {
    const int x = std::max(0, part.x), y = std::max(0, part.y);
    return {x, y, std::min(part.width, picture.width - x), std::min(part.height, picture.height - y)};
}

// The transform that shows the file's own colours, as its embedded profile describes them, in the
// screen's sRGB; null when none is needed.
std::shared_ptr<const picobject::SrgbTransform> ToSrgb(const picobject::Image& picture) {
    return picobject::SrgbTransform::For(picture.iccProfile,
                                         picture.bits == 32 ? picobject::PixelLayout::Bgra : picobject::PixelLayout::Rgb);
}

// Pixels [x0, x0 + w) of row y as R, G, B over the backdrop, in sRGB.
void SrgbRow(const picobject::Image& picture, int y, int x0, int w, Backdrop backdrop,
             const picobject::SrgbTransform* toSrgb, std::vector<std::uint8_t>& scratch, unsigned char* out) {
    int written = picture.writtenRows >= 0 && y >= picture.writtenRows ? 0 : w;
    if (picture.writtenColumns >= 0) written = std::clamp(picture.writtenColumns - x0, 0, written);
    std::memset(out + 3 * static_cast<size_t>(written), 0xFF, 3 * static_cast<size_t>(w - written));
    if (written == 0) return;
    const bool alpha = picture.bits == 32;
    ConvertRow(picture, y, x0, written, backdrop, alpha ? toSrgb : nullptr, scratch, out);
    if (toSrgb && !alpha) toSrgb->Apply(out, static_cast<size_t>(written));
}

// Row y's pixels [x0, x0 + w) as cairo's opaque 32-bit pixels.
void ShownRow(const picobject::Image& picture, int y, int x0, int w, const picobject::SrgbTransform* toSrgb,
              std::vector<std::uint8_t>& scratch, std::vector<unsigned char>& rgb, std::uint8_t* out) {
    rgb.resize(static_cast<size_t>(w) * 3);
    SrgbRow(picture, y, x0, w, Backdrop::Checkerboard, toSrgb, scratch, rgb.data());
    for (int x = 0; x < w; ++x, out += 4) {
        out[0] = rgb[3 * x + 2];
        out[1] = rgb[3 * x + 1];
        out[2] = rgb[3 * x];
        out[3] = 255;
    }
}

}  // namespace

picobject::Image ShownPixels(const picobject::Image& picture) {
    picobject::Image shown;
    if (picture.empty() || !shown.Allocate(picture.width, picture.height, 32, false)) return {};
    const std::shared_ptr<const picobject::SrgbTransform> toSrgb = ToSrgb(picture);
    std::vector<std::uint8_t> scratch;
    std::vector<unsigned char> rgb;
    for (int y = 0; y < picture.height; ++y)
        ShownRow(picture, y, 0, picture.width, toSrgb.get(), scratch, rgb, shown.row(y));
    return shown;
}

wxGraphicsBitmap ScreenBitmap(wxGraphicsRenderer& renderer, const picobject::Image& picture, const Rect& part,
                              bool shownPixels) {
    const Rect r = Clamped(picture, part);
    if (picture.empty() || r.width <= 0 || r.height <= 0) return {};
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, r.width, r.height);
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(surface);
        return {};
    }
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    const size_t stride = static_cast<size_t>(cairo_image_surface_get_stride(surface));
    const std::shared_ptr<const picobject::SrgbTransform> toSrgb = shownPixels ? nullptr : ToSrgb(picture);
    std::vector<std::uint8_t> scratch;
    std::vector<unsigned char> rgb;
    for (int y = 0; y < r.height; ++y) {
        std::uint8_t* out = data + stride * static_cast<size_t>(y);
        if (shownPixels && picture.bits == 32)
            std::memcpy(out, picture.row(r.y + y) + 4 * static_cast<size_t>(r.x), 4 * static_cast<size_t>(r.width));
        else
            ShownRow(picture, r.y + y, r.x, r.width, toSrgb.get(), scratch, rgb, out);
    }
    cairo_surface_mark_dirty(surface);
    // The bitmap owns the surface from here on.
    return renderer.CreateBitmapFromNativeBitmap(surface);
}

wxImage PictureToWxImage(const picobject::Image& picture) {
    return PictureToWxImage(picture, Rect{0, 0, picture.width, picture.height}, Backdrop::White);
}

wxImage PictureToWxImage(const picobject::Image& picture, const Rect& part, Backdrop backdrop) {
    const Rect r = Clamped(picture, part);
    if (picture.empty() || r.width <= 0 || r.height <= 0) return {};
    wxImage image(r.width, r.height, false);
    unsigned char* data = image.GetData();
    const size_t rowBytes = static_cast<size_t>(r.width) * 3;
    const std::shared_ptr<const picobject::SrgbTransform> toSrgb = ToSrgb(picture);
    std::vector<std::uint8_t> scratch;
    for (int y = 0; y < r.height; ++y)
        SrgbRow(picture, r.y + y, r.x, r.width, backdrop, toSrgb.get(), scratch, data + rowBytes * static_cast<size_t>(y));
    return image;
}

}  // namespace view
