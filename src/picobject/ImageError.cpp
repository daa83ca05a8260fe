#include "picobject/ImageError.h"

#include "picobject/DecodeFailure.h"
#include "picobject/ImageFile.h"

namespace picobject {

namespace {

std::string Size(std::uint64_t width, std::uint64_t height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::string OversizeReason(const Oversize& size) {
    if (size.width == 0 || size.height == 0) return {};
    return Size(size.width, size.height) + " is larger than the " + std::to_string(Image::kMaxPixels / 1000000) +
           "-megapixel limit";
}

std::string Describe(const ImageError& error) {
    if (error.ok()) return {};
    std::string text = error.detail;
    if (text.empty()) text = OversizeReason(error.size);
    if (error.format != Format::None) text = std::string(FormatName(error.format)) + ": " + text;
    return text;
}

ImageError EndsEarly(Format format, std::uint64_t fileBytes, std::uint64_t neededBytes) {
    std::string detail = "the file ends at byte " + std::to_string(fileBytes);
    if (neededBytes > fileBytes) detail += " of " + std::to_string(neededBytes);
    return Fail(ImageErrc::Truncated, format, std::move(detail));
}

ImageError DataTooShort(Format format, std::uint64_t width, std::uint64_t height, std::uint64_t dataBytes) {
    const std::string says = "header says " + Size(width, height);
    if (dataBytes == 0) return Fail(ImageErrc::Truncated, format, says + " but no pixel data follows");
    return Fail(ImageErrc::Truncated, format,
                says + " but " + std::to_string(dataBytes) + " bytes cannot hold that many pixels");
}

ImageError CheckLimit(Format format, std::uint64_t width, std::uint64_t height) {
    if (Image::FitsLimit(width, height)) return {};
    ImageError error = Fail(ImageErrc::TooLarge, format, {});
    error.size = {width, height};
    return error;
}

ImageError Allocate(Image& image, Format format, std::int64_t width, std::int64_t height, int depth, bool zeroed) {
    if (width <= 0 || height <= 0 || width > INT32_MAX || height > INT32_MAX)
        return Corrupt(format, "header gives a size of " + std::to_string(width) + " x " + std::to_string(height));
    if (ImageError limit = CheckLimit(format, static_cast<std::uint64_t>(width), static_cast<std::uint64_t>(height));
        !limit.ok())
        return limit;
    if (!image.Allocate(static_cast<int>(width), static_cast<int>(height), depth, zeroed))
        return Unsupported(format, "unsupported depth: " + std::to_string(depth) + " bits per pixel");
    return {};
}

}  // namespace picobject
