// The AVIF and HEIC decoder (libheif behind the library's own checks of the file's boxes) on
// untrusted bytes, whatever their brands say: a picture whole or a refusal that leaves it alone.
#include "FuzzTarget.h"
#include "picobject/Codecs.h"

using picobject::Format;
using picobject::Image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    for (const Format format : {Format::Avif, Format::Heic}) {
        platform::ByteReader in(std::span<const std::uint8_t>(data, size));
        Image image;
        const picobject::ImageError error = picobject::DecodeHeif(in, format, image);
        if (!error.ok()) {
            FUZZ_CHECK(image.empty() && error.format == format);
            continue;
        }
        FUZZ_CHECK(image.source == format && (image.bits == 24 || image.bits == 32));
        FUZZ_CHECK(image.width > 0 && image.height > 0 && Image::FitsLimit(image.width, image.height));
        FUZZ_CHECK(image.stride == Image::StrideFor(image.width, image.bits));
        FUZZ_CHECK(image.pixels.size() == image.stride * static_cast<std::size_t>(image.height));
    }
    return 0;
}
