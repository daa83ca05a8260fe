// SVG, drawn by librsvg at the document's own size from the file's bytes alone: without a base
// file, librsvg loads no other file and no URL the document names.
#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/SvgText.h"

namespace picobject {

using platform::ByteReader;

namespace {

// What a compressed document may unpack to: far above any drawing, far below what a bomb gives.
constexpr std::size_t kMaxUnpacked = std::size_t{128} << 20;
// Cairo's own bound on either side of an image surface.
constexpr int kMaxSurfaceSide = 32767;
// The pixels of the units librsvg takes, as librsvg itself counts them.
constexpr double kDpi = 96;

struct HandleDeleter {
    void operator()(RsvgHandle* handle) const { g_object_unref(handle); }
};
using Handle = std::unique_ptr<RsvgHandle, HandleDeleter>;

// librsvg's reason, taken out of the GError it came in.
ImageError Refused(GError* error, const char* what) {
    std::string detail = std::string("librsvg: ") + what;
    if (error) {
        std::string message = error->message ? error->message : "";
        while (!message.empty() && std::isspace(static_cast<unsigned char>(message.back()))) message.pop_back();
        if (!message.empty()) detail += ": " + message;
        g_error_free(error);
    }
    return Corrupt(Format::Svg, detail);
}

// A length in pixels; 0 for a percentage or a unit relative to the font.
double Pixels(const RsvgLength& length) {
    switch (length.unit) {
        case RSVG_UNIT_PX: return length.length;
        case RSVG_UNIT_IN: return length.length * kDpi;
        case RSVG_UNIT_CM: return length.length * kDpi / 2.54;
        case RSVG_UNIT_MM: return length.length * kDpi / 25.4;
        case RSVG_UNIT_PT: return length.length * kDpi / 72;
        case RSVG_UNIT_PC: return length.length * kDpi / 6;
        default: return 0;
    }
}

struct Extent {
    double width = 0, height = 0;
};

// The document's width and height; one of them and the viewBox's proportions; the viewBox; or,
// with none of those, what it draws from its origin (a document without a size draws in pixels).
ImageError DocumentSize(RsvgHandle* handle, Extent& size) {
    gboolean hasWidth = FALSE, hasHeight = FALSE, hasBox = FALSE;
    RsvgLength width{}, height{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(handle, &hasWidth, &width, &hasHeight, &height, &hasBox, &box);
    const double w = hasWidth ? Pixels(width) : 0, h = hasHeight ? Pixels(height) : 0;
    const bool proportions = hasBox && box.width > 0 && box.height > 0;
    if (w > 0 && h > 0) {
        size = {w, h};
    } else if (proportions) {
        size = w > 0 ? Extent{w, w * box.height / box.width}
               : h > 0 ? Extent{h * box.width / box.height, h}
                       : Extent{box.width, box.height};
    } else {
        const RsvgRectangle viewport{0, 0, 256, 256};
        RsvgRectangle ink{}, logical{};
        GError* error = nullptr;
        if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &ink, &logical, &error))
            return Refused(error, "the drawing cannot be measured");
        size = {ink.x + ink.width, ink.y + ink.height};
        if (!(size.width > 0 && size.height > 0))
            return Unsupported(Format::Svg, "the document gives no size and draws nothing");
    }
    return {};
}

// A side in whole pixels (the largest number for one past counting), so that any size converts.
std::uint64_t Side(double pixels) {
    if (!(pixels < 1.8e19)) return UINT64_MAX;
    return static_cast<std::uint64_t>(std::max(1.0, std::ceil(pixels - 1e-6)));
}

// Cairo's premultiplied native-endian ARGB words become the picture's B, G, R, A bytes.
void TakeCairoPixels(Image& image) {
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width; ++x, p += 4) {
            std::uint32_t word;
            std::memcpy(&word, p, 4);
            const unsigned a = word >> 24;
            unsigned r = (word >> 16) & 0xFF, g = (word >> 8) & 0xFF, b = word & 0xFF;
            if (a != 0 && a != 255) {
                r = (r * 255 + a / 2) / a;
                g = (g * 255 + a / 2) / a;
                b = (b * 255 + a / 2) / a;
            }
            p[0] = static_cast<std::uint8_t>(b);
            p[1] = static_cast<std::uint8_t>(g);
            p[2] = static_cast<std::uint8_t>(r);
            p[3] = static_cast<std::uint8_t>(a);
        }
    }
}

// Draws the document over the whole picture, in tiles no larger than cairo takes.
ImageError Render(RsvgHandle* handle, const Extent& size, Image& image) {
    const RsvgRectangle viewport{0, 0, size.width, size.height};
    for (int top = 0; top < image.height; top += kMaxSurfaceSide)
        for (int left = 0; left < image.width; left += kMaxSurfaceSide) {
            cairo_surface_t* surface = cairo_image_surface_create_for_data(
                image.row(top) + static_cast<std::size_t>(left) * 4, CAIRO_FORMAT_ARGB32,
                std::min(kMaxSurfaceSide, image.width - left), std::min(kMaxSurfaceSide, image.height - top),
                static_cast<int>(image.stride));
            cairo_t* cr = cairo_create(surface);
            cairo_translate(cr, -left, -top);
            GError* error = nullptr;
            const bool drawn = rsvg_handle_render_document(handle, cr, &viewport, &error);
            const cairo_status_t status = cairo_status(cr);
            cairo_destroy(cr);
            cairo_surface_destroy(surface);
            if (status == CAIRO_STATUS_NO_MEMORY) throw std::bad_alloc();
            if (!drawn) return Refused(error, "the document cannot be drawn");
        }
    TakeCairoPixels(image);
    return {};
}

}  // namespace

ImageError DecodeSvg(ByteReader& in, Image& out) {
    std::vector<std::uint8_t> bytes = in.Bytes(static_cast<std::size_t>(in.size()));
    if (!in.ok()) return EndsEarly(Format::Svg, in.size());
    if (IsGzip(bytes)) {
        std::vector<std::uint8_t> text;
        switch (Gunzip(bytes, kMaxUnpacked, text)) {
            case Unpacked::Whole: break;
            case Unpacked::Cut: return EndsEarly(Format::Svg, bytes.size());
            case Unpacked::OverLimit:
                return Fail(ImageErrc::TooLarge, Format::Svg,
                            "the compressed document unpacks to more than " + std::to_string(kMaxUnpacked >> 20) +
                                " MiB");
            case Unpacked::Broken: return Corrupt(Format::Svg, "the compressed document is broken");
        }
        bytes = std::move(text);
    }
    GError* error = nullptr;
    Handle handle(rsvg_handle_new_from_data(bytes.data(), bytes.size(), &error));
    if (!handle) return Refused(error, "the document cannot be read");
    rsvg_handle_set_dpi(handle.get(), kDpi);
    Extent size;
    if (ImageError measured = DocumentSize(handle.get(), size); !measured.ok()) return measured;
    // The document's size decides before any pixel buffer is made.
    Image image;
    if (ImageError limit = CheckLimit(Format::Svg, Side(size.width), Side(size.height)); !limit.ok()) return limit;
    if (ImageError sized = Allocate(image, Format::Svg, static_cast<std::int64_t>(Side(size.width)),
                                    static_cast<std::int64_t>(Side(size.height)), 32);
        !sized.ok())
        return sized;
    if (ImageError drawn = Render(handle.get(), size, image); !drawn.ok()) return drawn;
    image.source = Format::Svg;
    out = std::move(image);
    return {};
}

}  // namespace picobject
