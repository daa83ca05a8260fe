// The HEIC decoder (libheif behind the library's own checks of the file's boxes) on untrusted
// bytes, whatever their brands say: a picture whole or a refusal that leaves it alone.
#include "PictureChecks.h"
#include "picobject/Codecs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    platform::ByteReader in(std::span<const std::uint8_t>(data, size));
    picobject::Image image;
    const picobject::ImageError error = picobject::DecodeHeif(in, image);
    if (!error.ok()) {
        FUZZ_CHECK(image.empty() && error.format == picobject::Format::Heic);
        return 0;
    }
    CheckPicture(image);
    FUZZ_CHECK(image.source == picobject::Format::Heic && (image.bits == 24 || image.bits == 32));
    FUZZ_CHECK(picobject::Image::FitsLimit(image.width, image.height));
    return 0;
}
