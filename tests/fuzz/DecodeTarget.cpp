// The image decoders on untrusted bytes, read from memory and from a file: both routes must
// give the same picture, or refuse the same bytes.
#include "FuzzTarget.h"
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
    FUZZ_CHECK(!a.empty());
    FUZZ_CHECK(a.width == b.width && a.height == b.height && a.bits == b.bits);
    FUZZ_CHECK(a.stride == Image::StrideFor(a.width, a.bits) && a.stride == b.stride);
    FUZZ_CHECK(a.pixels.size() == a.stride * static_cast<std::size_t>(a.height));
    FUZZ_CHECK(a.pixels == b.pixels);
    FUZZ_CHECK(a.palette == b.palette && a.transparentIndex == b.transparentIndex);
    FUZZ_CHECK(a.source == b.source && a.source != picobject::Format::None);
    FUZZ_CHECK(a.bits > 8 || (!a.palette.empty() && a.palette.size() <= (1u << a.bits)));
    return 0;
}
