#pragma once
// How the decoders build their errors (internal to the image library).
#include <cstdint>
#include <string>

#include "picobject/ImageError.h"

namespace picobject {

inline ImageError Fail(ImageErrc code, Format format, std::string detail) {
    return {code, format, std::move(detail), {}};
}
inline ImageError Corrupt(Format format, std::string detail) { return Fail(ImageErrc::Corrupt, format, std::move(detail)); }
inline ImageError Unsupported(Format format, std::string detail) {
    return Fail(ImageErrc::Unsupported, format, std::move(detail));
}

// "the file ends at byte 600", or "... of 4212" when the bytes the picture needs are known.
ImageError EndsEarly(Format format, std::uint64_t fileBytes, std::uint64_t neededBytes = 0);

// A header whose size its data cannot fill: "header says 100000 x 1 but no pixel data follows",
// "... but 447 bytes cannot hold that many pixels".
ImageError DataTooShort(Format format, std::uint64_t width, std::uint64_t height, std::uint64_t dataBytes);

// TooLarge with the size, for a picture over Image::kMaxPixels; Ok else.
ImageError CheckLimit(Format format, std::uint64_t width, std::uint64_t height);

// Image::Allocate with the reason for a refusal: over the limit, or a size that is not positive.
ImageError Allocate(Image& image, Format format, std::int64_t width, std::int64_t height, int depth,
                    bool zeroed = true);

}  // namespace picobject
