#pragma once
// Why a picture could not be read: a class for code to branch on and the cause in a user's words.
// Every decoder returns one; the library's own message (libjpeg, libtiff, giflib) is kept in it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "picobject/Image.h"

namespace picobject {

enum class ImageErrc {
    Ok,
    NotFound,        // no such file (or a dangling link)
    NotRegularFile,  // a folder, pipe, device or socket
    Unreadable,      // exists but cannot be opened or read (errno in the detail)
    Empty,           // a file of no bytes
    UnknownFormat,   // none of the formats read here
    Unsupported,     // a variant of the format the library does not read
    Truncated,       // the file ends before the picture does
    Corrupt,         // the bytes contradict themselves or the format
    TooLarge,        // over Image::kMaxPixels (or the format's own limit)
    NoQuickLook,     // a quick look was asked for and would not be quicker
};

struct ImageError {
    ImageErrc code = ImageErrc::Ok;
    Format format = Format::None;  // the format the file was read as, None before it was known
    std::string detail;            // e.g. "unsupported compression (7)"
    // The size the file asked for when it was over the limit: with TooLarge, and with Ok for a
    // JPEG that came reduced; 0 x 0 else.
    Oversize size{};

    bool ok() const { return code == ImageErrc::Ok; }
};

// The one place an error becomes text: "BMP: unsupported compression (7)",
// "JPEG: the file ends at byte 600 (libjpeg: Premature end of JPEG file)"; empty when ok.
std::string Describe(const ImageError& error);

// "20000 x 20000 is larger than the 268-megapixel limit"; empty for 0 x 0.
std::string OversizeReason(const Oversize& size);

// A value or the reason there is none; tested and dereferenced as the std::optional it is.
template <typename T>
struct Result : std::optional<T> {
    Result(T value) : std::optional<T>(std::move(value)) {}
    Result(ImageError why) : error(std::move(why)) {}
    // When there is a value: Ok, with the size of a reduced picture's file.
    ImageError error;
};

}  // namespace picobject
