// The JPEG XL decoder (libjxl and our limits around it) on untrusted bytes.
#include "PictureChecks.h"
#include "picobject/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ByteReader in(std::span<const std::uint8_t>(data, size));
    picobject::Image image;
    if (!picobject::DecodeJxl(in, image).ok()) {
        FUZZ_CHECK(image.empty());
        return 0;
    }
    CheckPicture(image);
    FUZZ_CHECK(image.source == picobject::Format::Jxl);
    FUZZ_CHECK(image.bits == 8 || image.bits == 24 || image.bits == 32);
    return 0;
}
