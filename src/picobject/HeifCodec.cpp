// HEIC, read by libheif (HEVC through libde265): the primary picture with its clean aperture,
// rotation and mirroring applied, read through the reader.
#include <algorithm>
#include <memory>
#include <new>
#include <string>

#include <libheif/heif.h>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/HeifCanvas.h"

namespace picobject {

using platform::ByteReader;

namespace {

// The four deleters here tie each libheif object to a unique_ptr, so every early return and thrown
// bad_alloc in DecodeHeif frees what was made so far.
struct ContextDeleter {
    void operator()(heif_context* context) const { heif_context_free(context); }
};
struct HandleDeleter {
    void operator()(const heif_image_handle* handle) const { heif_image_handle_release(handle); }
};
struct ImageDeleter {
    void operator()(const heif_image* image) const { heif_image_release(image); }
};
struct OptionsDeleter {
    void operator()(heif_decoding_options* options) const { heif_decoding_options_free(options); }
};

// libheif reads the file through the library's own reader, never on its own.
const heif_reader kReader = {
    1,
    [](void* in) -> std::int64_t { return static_cast<std::int64_t>(static_cast<ByteReader*>(in)->tell()); },
    [](void* data, std::size_t size, void* in) { return static_cast<ByteReader*>(in)->Read(data, size) ? 0 : 1; },
    [](std::int64_t position, void* in) {
        // Callbacks answer 0 for success. The position is signed, so a negative one is refused
        // before the cast would turn it into a huge offset.
        return position >= 0 && static_cast<ByteReader*>(in)->Seek(static_cast<std::uint64_t>(position)) ? 0 : 1;
    },
    [](std::int64_t size, void* in) {
        // The whole file is at hand and does not grow, so a size is either reached already or
        // beyond the end; there is nothing to wait for.
        return size >= 0 && static_cast<std::uint64_t>(size) <= static_cast<ByteReader*>(in)->size()
                   ? heif_reader_grow_status_size_reached
                   : heif_reader_grow_status_size_beyond_eof;
    },
};

// Turns a libheif error into the library's own. It must be called only for a real error, since
// heif_error_Ok would fall through to Corrupt.
ImageError Failure(const heif_error& error, Format format, std::uint64_t fileBytes) {
    const std::string why = std::string("libheif: ") + (error.message ? error.message : "error");
    // Tested before the main code, because a file that ends early can be reported under different
    // codes with this subcode.
    if (error.subcode == heif_suberror_End_of_data) return EndsEarly(format, fileBytes);
    switch (error.code) {
        case heif_error_Unsupported_filetype:
        case heif_error_Unsupported_feature: return Unsupported(format, why);
        case heif_error_Memory_allocation_error:
            // libheif reports its own security limits under the memory error code. Those are the
            // picture's doing and become TooLarge; a true shortage of memory is thrown as
            // bad_alloc.
            if (error.subcode == heif_suberror_Security_limit_exceeded) return Fail(ImageErrc::TooLarge, format, why);
            throw std::bad_alloc();
        default: return Corrupt(format, why);
    }
}

bool Failed(const heif_error& error) { return error.code != heif_error_Ok; }

}  // namespace

ImageError DecodeHeif(ByteReader& in, Image& out) {
    const Format format = Format::Heic;
    // Once for the process: libheif's plugins stay loaded.
    static const bool initialised = !Failed(heif_init(nullptr));
    if (!initialised) return Unsupported(format, "libheif could not start");
    const std::uint64_t fileBytes = in.size();
    // Runs before libheif sees the file, so that an oversized grid or overlay is refused before
    // any buffer is made for it.
    if (ImageError canvas = CheckHeifCanvases(in.From(0), format); !canvas.ok()) return canvas;

    std::unique_ptr<heif_context, ContextDeleter> context(heif_context_alloc());
    if (!context) throw std::bad_alloc();
    // A separate reader that libheif may seek at will, leaving the position of in alone. The
    // context keeps a pointer to it and still reads through it while decoding, so it has to stay
    // in scope until then.
    ByteReader reader = in.From(0);
    if (heif_error e = heif_context_read_from_reader(context.get(), &kReader, &reader, nullptr); Failed(e))
        return Failure(e, format, fileBytes);
    heif_image_handle* primary = nullptr;
    if (heif_error e = heif_context_get_primary_image_handle(context.get(), &primary); Failed(e))
        return Failure(e, format, fileBytes);
    // Takes ownership only after the call succeeded; on failure there is no handle to release.
    const std::unique_ptr<const heif_image_handle, HandleDeleter> handle(primary);

    // The size as shown, turned; checked before libheif decodes anything.
    const int width = heif_image_handle_get_width(handle.get()), height = heif_image_handle_get_height(handle.get());
    // This one flag sets the depth allocated, the chroma asked for, the depth check and the copy's
    // step, which all have to agree.
    const bool alpha = heif_image_handle_has_alpha_channel(handle.get()) != 0;
    Image image;
    // Allocating first means a size the library refuses is reported before the costly decode.
    if (ImageError sized = Allocate(image, format, width, height, alpha ? 32 : 24, false); !sized.ok()) return sized;

    const std::unique_ptr<heif_decoding_options, OptionsDeleter> options(heif_decoding_options_alloc());
    if (!options) throw std::bad_alloc();
    // Pictures with more than 8 bits a channel are brought down to 8, the depth the interleaved
    // formats asked for below hold.
    options->convert_hdr_to_8bit = 1;
    heif_image* decodedImage = nullptr;
    if (heif_error e = heif_decode_image(handle.get(), &decodedImage, heif_colorspace_RGB,
                                         alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB,
                                         options.get());
        Failed(e))
        return Failure(e, format, fileBytes);
    const std::unique_ptr<const heif_image, ImageDeleter> decoded(decodedImage);
    int stride = 0;
    const std::uint8_t* plane = heif_image_get_plane_readonly(decoded.get(), heif_channel_interleaved, &stride);
    // The copy loop trusts the handle's width and height for both buffers, so a decoded picture of
    // another size or depth must be turned away here or the loop would run past its end.
    if (!plane || heif_image_get_width(decoded.get(), heif_channel_interleaved) != width ||
        heif_image_get_height(decoded.get(), heif_channel_interleaved) != height ||
        heif_image_get_bits_per_pixel(decoded.get(), heif_channel_interleaved) != (alpha ? 32 : 24))
        return Corrupt(format, "the decoded picture is not of the size its header gives");

    // libheif's R, G, B(, A) become the model's B, G, R(, A).
    const std::size_t channels = alpha ? 4 : 3;
    for (int y = 0; y < height; ++y) {
        // libheif's stride can be larger than the pixels of a row and differ from the image's own,
        // so each row's start is worked out separately on both sides.
        const std::uint8_t* from = plane + static_cast<std::ptrdiff_t>(stride) * y;
        std::uint8_t* to = image.row(y);
        for (int x = 0; x < width; ++x, from += channels, to += channels) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
            if (alpha) to[3] = from[3];
        }
        // After the loop, to points just behind the last pixel; the fill zeroes the padding from
        // there to the stride, so each byte of the row has been written.
        std::fill(to, image.row(y) + image.stride, std::uint8_t{0});
    }
    const heif_color_profile_type profile = heif_image_handle_get_color_profile_type(handle.get());
    // Only these two types hold an ICC profile; the other kind describes the colours by code
    // numbers and has no such bytes to copy.
    if ((profile == heif_color_profile_type_prof || profile == heif_color_profile_type_rICC) &&
        heif_image_handle_get_raw_color_profile_size(handle.get()) > 0) {
        // Sized first, because libheif writes the whole profile into the buffer it is given. If
        // that fails the profile is dropped and the picture is still returned.
        image.iccProfile.resize(heif_image_handle_get_raw_color_profile_size(handle.get()));
        if (Failed(heif_image_handle_get_raw_color_profile(handle.get(), image.iccProfile.data())))
            image.iccProfile.clear();
    }
    image.source = format;
    // Assigned last, so a failed decode leaves the caller's image as it was.
    out = std::move(image);
    return {};
}

}  // namespace picobject
