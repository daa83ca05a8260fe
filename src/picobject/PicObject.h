#pragma once
// The image object the viewer works on: one picture, its palette method and JPEG quality,
// behind an opaque handle and free functions. Drawing lives with the view, not here.
//
// Load and Save return 0 for a file that cannot be read or written and never leave a half
// decoded picture: after a failed Load the object is empty. An exception (std::bad_alloc when
// memory runs out) means the library itself failed.
#include <cstdint>
#include <span>
#include <string>
#include <vector>

using PicHandle = struct PicObject*;

PicHandle InitImageObject();
// A new object holding the file's picture, or empty when it cannot be read. `dc` is unused.
PicHandle InitImageObject(const char* path, void* dc, int, int);
void DeleteImageObject(PicHandle h);
// A new object holding the same picture, palette method and quality (empty for a null handle):
// what an operation works on away from the shown object.
PicHandle CopyImageObject(PicHandle h);

int Load(PicHandle h, const char* path, void* dc, int, int);
// As Load, from a file's bytes held in memory (a picture pasted from the clipboard).
int LoadBytes(PicHandle h, std::span<const std::uint8_t> bytes);
// A JPEG over the library's pixel limit loads reduced by 2, 4 or 8 (GetReduction; 1 at full size);
// a larger file of another format is refused. Until the next Load, GetLoadProblem says why a load
// failed ("BMP: unsupported compression (7)") or why it reduced the picture ("20000 x 20000 is
// larger than ..."); "" after a load at full size.
int GetReduction(PicHandle h);
// A quick look at a JPEG for the window a view shows it in, fitted or at actual size (see
// picobject::DecodeJpeg): 0, and the object empty, for another format or when the picture is not
// much larger than the window.
int LoadPreview(PicHandle h, const char* path, int boxWidth, int boxHeight, int actualSize);
const char* GetLoadProblem(PicHandle h);
int IsLoaded(PicHandle h);
int GetWidth(PicHandle h);
int GetHeight(PicHandle h);
int GetNumBits(PicHandle h);

// Operations in place; each returns non-zero when it was applied.
int ChangeImageFormat(PicHandle h, int bits);        // 8, 16, 24 or 32
int Stretch(PicHandle h, int width, int height);
int Rotate(PicHandle h, int degrees);                // clockwise 90, 180 or 270
int Reverse(PicHandle h);                            // mirror left to right
int Invert(PicHandle h);                             // the negative

// The JPEG file the picture still is but for turns and mirrors made since Load (the picture as
// loaded, stood up by the file's EXIF orientation): its path, and what was done, a mirror left to
// right first when `mirrored`, then `quarterTurns` clockwise. 0 when another operation changed the
// picture, it was not loaded whole from a JPEG, or the file has changed since.
int GetLosslessSource(PicHandle h, std::string* path, int* quarterTurns, int* mirrored);

// The animated GIF or WebP file (of more than one frame) the picture is the first frame of, while
// no operation changed it since Load and the file has not changed: its path. 0 else.
int GetAnimationSource(PicHandle h, std::string* path);

// 0 Popularity, 1 Median Cut (the default), 2 Fixed: how 8-bit palettes are built.
int GetPaletteCreationType(PicHandle h);
void SetPaletteCreationType(PicHandle h, int type);

// Extension with its dot for 0 BMP, 1 GIF, 2 PCX, 3 TGA, 4 JPG, 5 TIF, 6 PNG, 7 WEBP, 8 AVIF, 9 HEIC,
// 10 JXL, 11 SVG; -1 gives the format the picture was loaded from (".bmp" when none, ".png" for a
// format only read). Unknown codes give "".
const char* GetExtention(PicHandle h, int code);

void SetQuality(PicHandle h, int quality);           // JPEG 0..100 for later saves (default 75)
int GetQuality(PicHandle h);                         // 75 for a null handle
// Writes the format the extension names, straight to `path`; non-zero on success.
// On failure errno holds the system's reason for a failed write, 0 for a picture that cannot be
// encoded in the format.
int Save(PicHandle h, const char* path, int);

// The picture as a BMP file in memory (14-byte file header, then a packed DIB); empty if none.
std::vector<std::uint8_t> GetDib(PicHandle h);

// Size and depth of the file at `path` (of the object's picture when path is null or empty):
// width, height, format code (as GetExtention), bits per pixel, palette entries. Non-zero on
// success; the outputs are untouched on failure.
int GetImageInfo(PicHandle h, const char* path, int* width, int* height, int* format, int* bits, int* colors);

namespace picobject {
struct Image;
struct ImageError;
}
// The picture becomes `picture` (an animation's frame, say), a picture of its own: no file's
// lossless or animation source. The palette method and quality stay.
void PutPicture(PicHandle h, picobject::Image picture);
// Why the last Load or LoadPreview failed, for code to branch on (its code); Ok after a load.
const picobject::ImageError* GetLoadError(PicHandle h);
// The picture itself, for drawing it (null for a null handle). Valid until the next operation.
const picobject::Image* GetPicture(PicHandle h);
