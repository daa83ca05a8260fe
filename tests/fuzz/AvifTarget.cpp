// The AVIF decoder (libavif behind the library's own checks of the file's boxes) on untrusted
// bytes, read in place from memory and through a file's buffered reader: a picture whole or a
// refusal that leaves it alone, the same either way.
#include "PictureChecks.h"
#include "ScratchFile.h"
#include "picobject/Codecs.h"

using picobject::Format;
using picobject::Image;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static ScratchFile scratch(".avif");
    const std::span<const std::uint8_t> bytes(data, size);
    platform::ByteReader memory(bytes);
    platform::ByteReader file(platform::OpenFileSource(scratch.Hold(bytes)));
    Image fromMemory, fromFile;
    const picobject::ImageError error = picobject::DecodeAvif(memory, fromMemory);
    FUZZ_CHECK(picobject::DecodeAvif(file, fromFile).code == error.code);
    if (!error.ok()) {
        FUZZ_CHECK(fromMemory.empty() && fromFile.empty() && error.format == Format::Avif);
        return 0;
    }
    CheckPicture(fromMemory);
    FUZZ_CHECK(fromMemory.source == Format::Avif && (fromMemory.bits == 24 || fromMemory.bits == 32));
    FUZZ_CHECK(Image::FitsLimit(fromMemory.width, fromMemory.height));
    FUZZ_CHECK(fromFile.width == fromMemory.width && fromFile.height == fromMemory.height &&
               fromFile.pixels == fromMemory.pixels);
    return 0;
}
