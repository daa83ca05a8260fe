#include "picobject/ImageFile.h"

#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include "picobject/DecodeFailure.h"
#include "picobject/ExifOrientation.h"
#include "picobject/ExtraCodecs.h"
#include "picobject/OverWhite.h"
#include "platform/RegularFile.h"

namespace picobject {

using platform::ByteReader;

namespace {

// Why the file at path could not be opened, asked again of the file system (the source gives
// no reason).
ImageError OpenFailure(const std::string& path) {
    const platform::RegularFile file = platform::RegularFile::Open(path);
    switch (file.Problem()) {
        case platform::FileProblem::Missing: return Fail(ImageErrc::NotFound, Format::None, "no such file");
        case platform::FileProblem::NotRegular:
            return Fail(ImageErrc::NotRegularFile, Format::None, platform::DescribeProblem(file));
        case platform::FileProblem::TooLarge:
        case platform::FileProblem::Unreadable:
            return Fail(ImageErrc::Unreadable, Format::None, "cannot open the file: " + platform::DescribeProblem(file));
        case platform::FileProblem::None: break;
    }
    return Fail(ImageErrc::Unreadable, Format::None, "cannot open the file");
}

// One of the extra codecs' decoders, loading them first.
ImageError DecodeExtra(ImageError (*ExtraCodecs::*decoder)(ByteReader&, Image&), ByteReader& in, Format format,
                       Image& image) {
    const LoadedExtraCodecs& extra = LoadExtraCodecs();
    if (!extra.codecs) return Fail(ImageErrc::Unsupported, format, extra.why);
    return (extra.codecs->*decoder)(in, image);
}

// With a box only a JPEG's quick look (DecodeJpeg), nothing of other formats. `named` is the
// format the file's name gives, for the reason when the content is of none.
Result<Image> Decode(ByteReader& in, Format named, PreviewBox box = {}) {
    if (in.size() == 0) return Fail(ImageErrc::Empty, Format::None, "the file is empty");
    Image image;
    const Format format = DetectFormat(in);
    const bool preview = box.width > 0 && box.height > 0;
    if (preview && format != Format::Jpeg)
        return Fail(ImageErrc::NoQuickLook, format, "a quick look is only for JPEG");
    // Cameras store what the sensor saw and say in EXIF how to turn it: the picture is kept
    // the way it is meant to be seen.
    const int orientation = format == Format::Jpeg   ? ReadJpegOrientation(in.From(0))
                            : format == Format::Tiff ? ReadTiffOrientation(in.From(0))
                                                     : 1;
    ImageError error;
    switch (format) {
        case Format::Bmp: error = DecodeBmp(in, image); break;
        case Format::Gif: error = DecodeGif(in, image); break;
        case Format::Pcx: error = DecodePcx(in, image); break;
        case Format::Tga: error = DecodeTga(in, image); break;
        case Format::Jpeg:
            // Turned by its orientation, the picture's top rows are not the file's; turned a
            // quarter, it meets a fitted box the other way round.
            if (preview && box.actualSize && orientation != 1)
                return Fail(ImageErrc::NoQuickLook, format, "a turned picture's top rows are not the file's");
            error = DecodeJpeg(in, image, orientation >= 5 ? PreviewBox{box.height, box.width, box.actualSize} : box);
            break;
        case Format::Tiff: error = DecodeTiff(in, image); break;
        case Format::Png: error = DecodePng(in, image); break;
        case Format::Webp: error = DecodeWebp(in, image); break;
        case Format::Avif: error = DecodeExtra(&ExtraCodecs::decodeAvif, in, format, image); break;
        case Format::Heic: error = DecodeExtra(&ExtraCodecs::decodeHeif, in, format, image); break;
        case Format::Jxl: error = DecodeExtra(&ExtraCodecs::decodeJxl, in, format, image); break;
        case Format::Svg: error = DecodeExtra(&ExtraCodecs::decodeSvg, in, format, image); break;
        case Format::None:
            return Fail(ImageErrc::UnknownFormat, Format::None,
                        named == Format::None
                            ? "not a picture in a format read here"
                            : std::string("not a ") + FormatName(named) + " file, nor of another format read here");
    }
    if (!error.ok()) return error;
    const int reduction = image.reduction;
    ApplyOrientation(image, orientation);
    image.reduction = reduction;
    Result<Image> result(std::move(image));
    result.error = std::move(error);
    return result;
}

Result<Image> DecodeFile(const std::string& path, PreviewBox box = {}) {
    auto source = platform::OpenFileSource(path);
    if (!source) return OpenFailure(path);
    ByteReader in(source);
    return Decode(in, FormatForPath(path), box);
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

Result<Image> LoadImageFile(const std::string& path) { return DecodeFile(path); }

Result<Image> LoadPreviewFile(const std::string& path, PreviewBox box) {
    if (box.width <= 0 || box.height <= 0) return Fail(ImageErrc::NoQuickLook, Format::None, "no window to look for");
    return DecodeFile(path, box);
}

Result<Image> LoadImageBytes(std::span<const std::uint8_t> bytes) {
    ByteReader in(bytes);
    return Decode(in, Format::None);
}

Format FormatForPath(const std::string& path) {
    static constexpr struct {
        const char* extension;
        Format format;
    } kExtensions[] = {{".bmp", Format::Bmp},  {".gif", Format::Gif},  {".pcx", Format::Pcx},
                       {".tga", Format::Tga},  {".jpg", Format::Jpeg}, {".jpeg", Format::Jpeg},
                       {".tif", Format::Tiff}, {".tiff", Format::Tiff},
                       {".png", Format::Png},  {".webp", Format::Webp},
                       {".avif", Format::Avif}, {".heic", Format::Heic}, {".heif", Format::Heic},
                       {".jxl", Format::Jxl},  {".svg", Format::Svg},  {".svgz", Format::Svg}};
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
        case Format::Png: return EncodePng(image, out);
        case Format::Webp: return EncodeWebp(image, options, out);
        case Format::Avif:
        case Format::Heic:
        case Format::Jxl:
        case Format::Svg:
        case Format::None: return false;
    }
    return false;
}

// Of the formats read, the ones written.
bool IsWritten(Format format) {
    switch (format) {
        case Format::Bmp:
        case Format::Gif:
        case Format::Pcx:
        case Format::Tga:
        case Format::Jpeg:
        case Format::Tiff:
        case Format::Png:
        case Format::Webp: return true;
        case Format::Avif:
        case Format::Heic:
        case Format::Jxl:
        case Format::Svg:
        case Format::None: break;
    }
    return false;
}

Format OwnSaveFormat(Format source) { return source == Format::None || IsWritten(source) ? source : Format::Png; }

bool EncodeForSaving(const Image& image, Format format, const EncodeOptions& options, std::vector<std::uint8_t>& out) {
    const bool keepsAlpha =
        format == Format::Png || format == Format::Webp || format == Format::Tiff || format == Format::Tga;
    if (keepsAlpha || !HasTransparency(image)) return EncodeImage(image, format, options, out);
    const Image flat = OverWhite(image);
    return !flat.empty() && EncodeImage(flat, format, options, out);
}

bool SaveImageFile(const std::string& path, const Image& image, const EncodeOptions& options) {
    std::vector<std::uint8_t> bytes;
    if (!EncodeForSaving(image, FormatForPath(path), options, bytes)) {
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
        case Format::Png: return ".png";
        case Format::Webp: return ".webp";
        case Format::Avif: return ".avif";
        case Format::Heic: return ".heic";
        case Format::Jxl: return ".jxl";
        case Format::Svg: return ".svg";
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
        case Format::Png: return "PNG";
        case Format::Webp: return "WEBP";
        case Format::Avif: return "AVIF";
        case Format::Heic: return "HEIC";
        case Format::Jxl: return "JXL";
        case Format::Svg: return "SVG";
        case Format::None: break;
    }
    return "none";
}

}  // namespace picobject
