// The SVG decoder (librsvg, the gzip unpacking and our limits around them) on untrusted bytes.
#include "PictureChecks.h"
#include "picobject/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ByteReader in(std::span<const std::uint8_t>(data, size));
    picobject::Image image;
    if (!picobject::DecodeSvg(in, image).ok()) {
        FUZZ_CHECK(image.empty());
        return 0;
    }
    CheckPicture(image);
    FUZZ_CHECK(image.source == picobject::Format::Svg && image.bits == 32);
    return 0;
}
