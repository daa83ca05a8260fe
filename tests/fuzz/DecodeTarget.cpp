// The image decoders on untrusted bytes, read from memory and from a file: both routes must
// give the same picture, or refuse the same bytes.
#include "PictureChecks.h"
#include "ScratchFile.h"
#include "picobject/ImageFile.h"

using picobject::Image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile file(".img");
    const std::span<const std::uint8_t> bytes(data, size);
    const std::optional<Image> fromMemory = picobject::LoadImageBytes(bytes);
    const std::optional<Image> fromFile = picobject::LoadImageFile(file.Hold(bytes));
    FUZZ_CHECK(fromMemory.has_value() == fromFile.has_value());
    if (!fromMemory) return 0;
    const Image& a = *fromMemory;
    const Image& b = *fromFile;
    CheckPicture(a);
    FUZZ_CHECK(a.width == b.width && a.height == b.height && a.bits == b.bits && a.stride == b.stride);
    FUZZ_CHECK(a.pixels == b.pixels);
    FUZZ_CHECK(a.palette == b.palette && a.transparentIndex == b.transparentIndex);
    FUZZ_CHECK(a.source == b.source);
    return 0;
}
