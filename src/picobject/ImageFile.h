#pragma once
// Reading and writing picture files: the format is recognised from the content when reading
// and named by the extension when writing.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "picobject/Codecs.h"
#include "picobject/ImageError.h"

namespace picobject {

// Decodes a file or bytes of any of the formats read here; no picture, and the reason in `error`,
// when it cannot be read in full. A JPEG over Image::kMaxPixels comes reduced (Image::reduction,
// the file's size in error.size); any other is refused (TooLarge). Throws std::bad_alloc when
// memory runs out.
Result<Image> LoadImageFile(const std::string& path);
Result<Image> LoadImageBytes(std::span<const std::uint8_t> bytes);
// A quick look at a JPEG for a box (see DecodeJpeg): NoQuickLook for other formats, for a box of
// no size and when no reduction would do.
Result<Image> LoadPreviewFile(const std::string& path, PreviewBox box);

// The format an extension names (".bmp", ".gif", ".pcx", ".tga", ".jpg"/".jpeg", ".tif"/".tiff",
// ".png", ".webp", ".avif", ".heic"/".heif", ".jxl", ".svg"/".svgz"),
// compared case-insensitively; None for others.
Format FormatForPath(const std::string& path);
// Whether EncodeImage writes the format: AVIF, HEIC, JPEG XL and SVG are only read.
bool IsWritten(Format format);
// The format Save As keeps a picture in when asked for the picture's own: the one it was read
// from, or PNG (which keeps every depth and alpha) for a format only read.
Format OwnSaveFormat(Format source);
// The file's bytes in `format`; false for an empty picture or an unwritable format.
bool EncodeImage(const Image& image, Format format, const EncodeOptions& options, std::vector<std::uint8_t>& out);
// The file's bytes as a save writes them: a picture with transparency keeps it in PNG, WebP, TIFF
// and Targa, and goes over white into the formats that carry no alpha (BMP, GIF, JPEG, PCX).
bool EncodeForSaving(const Image& image, Format format, const EncodeOptions& options, std::vector<std::uint8_t>& out);
// Writes the file at `path` in the format its extension names, as EncodeForSaving does.
// On failure errno holds the system's reason, or 0 when the picture could not be encoded.
bool SaveImageFile(const std::string& path, const Image& image, const EncodeOptions& options);

// ".bmp", ".gif", ".pcx", ".tga", ".jpg", ".tif", ".png", ".webp", ".avif", ".heic", ".jxl", ".svg";
// ".bmp" for None.
const char* ExtensionFor(Format format);
const char* FormatName(Format format);

}  // namespace picobject
