#include "picobject/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "picobject/ExifOrientation.h"

namespace picobject {

using platform::ByteReader;

namespace {

// With a box only a JPEG's quick look (DecodeJpeg), nothing of other formats.
std::optional<Image> Decode(ByteReader& in, PreviewBox box = {}) {
    LastOversize() = {};
    Image image;
    bool ok = false;
    const Format format = DetectFormat(in);
    const bool preview = box.width > 0 && box.height > 0;
    if (preview && format != Format::Jpeg) return std::nullopt;
    // Cameras store what the sensor saw and say in EXIF how to turn it: the picture is kept
    // the way it is meant to be seen.
    const int orientation = format == Format::Jpeg   ? ReadJpegOrientation(in.From(0))
                            : format == Format::Tiff ? ReadTiffOrientation(in.From(0))
                                                     : 1;
    switch (format) {
        case Format::Bmp: ok = DecodeBmp(in, image); break;
        case Format::Gif: ok = DecodeGif(in, image); break;
        case Format::Pcx: ok = DecodePcx(in, image); break;
        case Format::Tga: ok = DecodeTga(in, image); break;
        case Format::Jpeg:
            // Turned by its orientation, the picture's top rows are not the file's; turned a
            // quarter, it meets a fitted box the other way round.
            if (preview && box.actualSize && orientation != 1) return std::nullopt;
            ok = DecodeJpeg(in, image, orientation >= 5 ? PreviewBox{box.height, box.width, box.actualSize} : box);
            break;
        case Format::Tiff: ok = DecodeTiff(in, image); break;
        case Format::None: break;
    }
    if (!ok) return std::nullopt;
    const int reduction = image.reduction;
    ApplyOrientation(image, orientation);
    image.reduction = reduction;
    return image;
}

bool WriteAll(int fd, const std::vector<std::uint8_t>& bytes) {
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

std::optional<Image> LoadImageFile(const std::string& path) {
    auto source = platform::OpenFileSource(path);
    if (!source) return std::nullopt;
    ByteReader in(source);
    return Decode(in);
}

std::optional<Image> LoadPreviewFile(const std::string& path, PreviewBox box) {
    if (box.width <= 0 || box.height <= 0) return std::nullopt;
    auto source = platform::OpenFileSource(path);
    if (!source) return std::nullopt;
    ByteReader in(source);
    return Decode(in, box);
}

std::optional<Image> LoadImageBytes(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    return Decode(in);
}

std::string OversizeReason(const Oversize& size) {
    if (size.width == 0 || size.height == 0) return {};
    return std::to_string(size.width) + " x " + std::to_string(size.height) + " is larger than the " +
           std::to_string(Image::kMaxPixels / 1000000) + "-megapixel limit";
}

Format FormatForPath(const std::string& path) {
    static constexpr struct {
        const char* extension;
        Format format;
    } kExtensions[] = {{".bmp", Format::Bmp},  {".gif", Format::Gif},  {".pcx", Format::Pcx},
                       {".tga", Format::Tga},  {".jpg", Format::Jpeg}, {".jpeg", Format::Jpeg},
                       {".tif", Format::Tiff}, {".tiff", Format::Tiff}};
    const auto dot = path.find_last_of("./");
    if (dot == std::string::npos || path[dot] != '.') return Format::None;
    for (const auto& e : kExtensions)
        if (::strcasecmp(path.c_str() + dot, e.extension) == 0) return e.format;
    return Format::None;
}

bool EncodeImage(const Image& image, Format format, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
    if (image.empty()) return false;
    switch (format) {
        case Format::Bmp: return EncodeBmp(image, out);
        case Format::Gif: return EncodeGif(image, options, out);
        case Format::Pcx: return EncodePcx(image, out);
        case Format::Tga: return EncodeTga(image, out);
        case Format::Jpeg: return EncodeJpeg(image, options, out);
        case Format::Tiff: return EncodeTiff(image, out);
        case Format::None: return false;
    }
    return false;
}

bool SaveImageFile(const std::string& path, const Image& image, const EncodeOptions& options) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeImage(image, FormatForPath(path), options, bytes)) {
        errno = 0;
        return false;
    }
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    const bool written = WriteAll(fd, bytes);
    const int writeError = errno;
    const bool closed = ::close(fd) == 0;
    if (!written) errno = writeError;
    return written && closed;
}

const char* ExtensionFor(Format format) {
    switch (format) {
        case Format::Gif: return ".gif";
        case Format::Pcx: return ".pcx";
        case Format::Tga: return ".tga";
        case Format::Jpeg: return ".jpg";
        case Format::Tiff: return ".tif";
        case Format::Bmp:
        case Format::None: break;
    }
    return ".bmp";
}

const char* FormatName(Format format) {
    switch (format) {
        case Format::Bmp: return "BMP";
        case Format::Gif: return "GIF";
        case Format::Pcx: return "PCX";
        case Format::Tga: return "TGA";
        case Format::Jpeg: return "JPEG";
        case Format::Tiff: return "TIFF";
        case Format::None: break;
    }
    return "none";
}

}  // namespace picobject
