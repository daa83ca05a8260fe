// JPEG XL, read by libjxl on as many cores as the picture's size gives work for (an icon on one, a
// photo on all): the first frame as it shows, in the file's own colours.
#include <algorithm>
#include <utility>
#include <string>
#include <vector>

#include <jxl/decode.h>
#include <jxl/decode_cxx.h>
#include <jxl/resizable_parallel_runner.h>
#include <jxl/resizable_parallel_runner_cxx.h>

#include "picobject/Codecs.h"
#include "picobject/DecodeFailure.h"
#include "picobject/Palettes.h"

namespace picobject {

using platform::ByteReader;

namespace {

bool IsSrgb(const JxlColorEncoding& c) {
    const bool space = c.color_space == JXL_COLOR_SPACE_GRAY ||
                       (c.color_space == JXL_COLOR_SPACE_RGB && c.primaries == JXL_PRIMARIES_SRGB);
    return space && c.white_point == JXL_WHITE_POINT_D65 && c.transfer_function == JXL_TRANSFER_FUNCTION_SRGB;
}

JxlColorEncoding Srgb(bool grey) {
    JxlColorEncoding c{};
    c.color_space = grey ? JXL_COLOR_SPACE_GRAY : JXL_COLOR_SPACE_RGB;
    c.white_point = JXL_WHITE_POINT_D65;
    c.primaries = JXL_PRIMARIES_SRGB;
    c.transfer_function = JXL_TRANSFER_FUNCTION_SRGB;
    c.rendering_intent = JXL_RENDERING_INTENT_PERCEPTUAL;
    return c;
}

// libjxl writes R, G, B(, A) straight into the rows (a callback per pixel run is slower than
// this one pass): the picture's order is B, G, R(, A).
void SwapRedAndBlue(Image& image, int channels) {
    for (int y = 0; y < image.height; ++y) {
        std::uint8_t* p = image.row(y);
        for (int x = 0; x < image.width; ++x, p += channels) std::swap(p[0], p[2]);
    }
}

// Pixels in the file's own colour space, with that space's profile when it is not sRGB. An XYB
// file (lossy) may be turned into any space: one whose original is only an ICC profile would
// come as linear light, which 8 bits cannot hold without banding, so it is asked for sRGB.
ImageError TakeColour(JxlDecoder* decoder, const JxlBasicInfo& info, Image& image) {
    JxlColorEncoding original;
    const bool named = JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_ORIGINAL,
                                                          &original) == JXL_DEC_SUCCESS;
    if (!info.uses_original_profile && !named) {
        const JxlColorEncoding srgb = Srgb(info.num_color_channels == 1);
        if (JxlDecoderSetPreferredColorProfile(decoder, &srgb) != JXL_DEC_SUCCESS)
            return Unsupported(Format::Jxl, "libjxl cannot give this file's colours as sRGB");
    }
    JxlColorEncoding data;
    if (JxlDecoderGetColorAsEncodedProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &data) ==
            JXL_DEC_SUCCESS &&
        IsSrgb(data))
        return {};
    std::size_t size = 0;
    if (JxlDecoderGetICCProfileSize(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, &size) != JXL_DEC_SUCCESS)
        return {};
    image.iccProfile.resize(size);
    if (JxlDecoderGetColorAsICCProfile(decoder, nullptr, JXL_COLOR_PROFILE_TARGET_DATA, image.iccProfile.data(),
                                       size) != JXL_DEC_SUCCESS)
        return Corrupt(Format::Jxl, "the colour profile cannot be read");
    return {};
}

}  // namespace

ImageError DecodeJxl(ByteReader& in, Image& out) {
    const std::vector<std::uint8_t> bytes = in.Bytes(static_cast<std::size_t>(in.size()));
    if (!in.ok()) return EndsEarly(Format::Jxl, in.size());
    auto runner = JxlResizableParallelRunnerMake(nullptr);
    auto decoder = JxlDecoderMake(nullptr);
    if (!runner || !decoder) throw std::bad_alloc();
    JxlDecoder* dec = decoder.get();
    if (JxlDecoderSubscribeEvents(dec, JXL_DEC_BASIC_INFO | JXL_DEC_COLOR_ENCODING | JXL_DEC_FULL_IMAGE) !=
            JXL_DEC_SUCCESS ||
        JxlDecoderSetParallelRunner(dec, JxlResizableParallelRunner, runner.get()) != JXL_DEC_SUCCESS ||
        JxlDecoderSetUnpremultiplyAlpha(dec, JXL_TRUE) != JXL_DEC_SUCCESS ||
        JxlDecoderSetInput(dec, bytes.data(), bytes.size()) != JXL_DEC_SUCCESS)
        return Unsupported(Format::Jxl, "libjxl refuses its settings");

    Image image;
    JxlBasicInfo info{};
    int channels = 0;  // 1 grey, 3 RGB, 4 RGBA
    JxlPixelFormat format{};
    for (;;) {
        switch (JxlDecoderProcessInput(dec)) {
            case JXL_DEC_BASIC_INFO: {
                if (JxlDecoderGetBasicInfo(dec, &info) != JXL_DEC_SUCCESS)
                    return Corrupt(Format::Jxl, "the header cannot be read");
                // The header's size decides before libjxl is given any buffer to fill.
                const bool alpha = info.alpha_bits > 0;
                const bool grey = info.num_color_channels == 1 && !alpha;
                channels = grey ? 1 : alpha ? 4 : 3;
                if (ImageError sized = Allocate(image, Format::Jxl, info.xsize, info.ysize, channels * 8, false);
                    !sized.ok())
                    return sized;
                if (grey) image.palette = GreyPalette(256);
                JxlResizableParallelRunnerSetThreads(runner.get(),
                                                     JxlResizableParallelRunnerSuggestThreads(info.xsize, info.ysize));
                // Row padding is never written by the decoder.
                for (int y = 0; y < image.height; ++y) {
                    const std::size_t used = static_cast<std::size_t>(image.width) * channels;
                    std::fill(image.row(y) + used, image.row(y) + image.stride, std::uint8_t{0});
                }
                // Rows padded to 4 bytes, as the picture's are.
                format = {static_cast<std::uint32_t>(channels), JXL_TYPE_UINT8, JXL_NATIVE_ENDIAN, 4};
                break;
            }
            case JXL_DEC_COLOR_ENCODING:
                if (ImageError colour = TakeColour(dec, info, image); !colour.ok()) return colour;
                break;
            case JXL_DEC_NEED_IMAGE_OUT_BUFFER:
                if (JxlDecoderSetImageOutBuffer(dec, &format, image.pixels.data(), image.pixels.size()) !=
                    JXL_DEC_SUCCESS)
                    return Unsupported(Format::Jxl, "libjxl cannot give the pixels as 8-bit samples");
                break;
            case JXL_DEC_FULL_IMAGE:
                // An animation shows its first frame; the rest of the file is not read.
                if (channels > 1) SwapRedAndBlue(image, channels);
                image.source = Format::Jxl;
                out = std::move(image);
                return {};
            case JXL_DEC_NEED_MORE_INPUT: return EndsEarly(Format::Jxl, bytes.size());
            case JXL_DEC_SUCCESS: return Corrupt(Format::Jxl, "the file holds no picture");
            case JXL_DEC_ERROR: return Corrupt(Format::Jxl, "libjxl cannot decode the file");
            default: break;
        }
    }
}

}  // namespace picobject
