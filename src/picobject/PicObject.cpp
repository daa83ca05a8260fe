/*
 * Implements a handle-based picture object: free functions check the handle, pass the pixel work
 * to picobject functions and keep the object's bookkeeping in step. All loading goes through one
 * template that empties the object before decoding. Edits go through small helpers that decide
 * whether the picture still corresponds to the file it came from. That link is a path plus the
 * stat taken before reading, and it is checked against the disk again when a caller asks for the
 * source.
 */
#include "picobject/PicObject.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <iterator>
#include <string>

#include <sys/stat.h>

#include "picobject/Depth.h"
#include "picobject/ImageFile.h"
#include "picobject/LosslessJpeg.h"
#include "picobject/Resample.h"
#include "picobject/Transform.h"

struct PicObject {
    picobject::Image image;
    picobject::PaletteMethod palette = picobject::PaletteMethod::MedianCut;
    int quality = 75;
    int reduction = 1;    // the loaded picture is the file's reduced by this much
    picobject::ImageError error;  // why the last load failed; Ok (with the file's size) when it reduced
    std::string problem;          // that in words
    // The JPEG file the picture still is, turned by `turn` since it was loaded; none once
    // another operation changed it.
    std::string jpegSource;
    // Meaningful only while jpegSource is non-empty; clearing the path alone ends the link, so
    // this and `turn` may hold stale values.
    struct stat jpegStat {};
    picobject::Turn turn;
    // The animated file the picture is the first frame of, while nothing changed it.
    std::string animationSource;
    struct stat animationStat {};
};

namespace {

// The position in this array is the public format code used by GetExtention and GetImageInfo, so
// reordering or inserting entries changes what callers receive.
constexpr picobject::Format kCodes[] = {picobject::Format::Bmp, picobject::Format::Gif, picobject::Format::Pcx,
                                        picobject::Format::Tga, picobject::Format::Jpeg, picobject::Format::Tiff,
                                        picobject::Format::Png, picobject::Format::Webp, picobject::Format::Avif,
                                        picobject::Format::Heic, picobject::Format::Jxl, picobject::Format::Svg};
constexpr int kCodeCount = static_cast<int>(std::size(kCodes));

bool Loaded(PicHandle h) { return h && !h->image.empty(); }

// Device and inode catch a file replaced by another under the same path; size and the nanosecond
// modification time catch one rewritten in place.
bool SameFile(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Turns and mirrors keep the picture the JPEG's; anything else makes it a picture of its own.
int Turned(PicHandle h, int applied, picobject::Turn turn) {
    if (applied) h->animationSource.clear();
    // Turns accumulate in the order they are applied, and only while a JPEG source exists to
    // relate them to.
    if (applied && !h->jpegSource.empty()) h->turn = picobject::Then(h->turn, turn);
    return applied;
}
// A failed operation (`applied` 0) leaves both source links in place.
int Changed(PicHandle h, int applied) {
    if (applied) h->jpegSource.clear();
    if (applied) h->animationSource.clear();
    return applied;
}

// A transparent index only means something while the picture has a palette.
int Applied(PicHandle h, bool ok) {
    // Runs after the operation, so `bits` is the new depth: an 8-bit picture changed to 24 loses
    // its index here, while one changed to 4 or 8 keeps it.
    if (h->image.bits > 8) h->image.transparentIndex = -1;
    return ok ? 1 : 0;
}

int CodeFor(picobject::Format format) {
    for (int i = 0; i < kCodeCount; ++i)
        if (kCodes[i] == format) return i;
    // A format outside the table, such as None, reports code 0, the same as BMP.
    return 0;
}

}  // namespace

PicHandle InitImageObject() { return new PicObject; }

PicHandle InitImageObject(const char* path, void* dc, int a, int b) {
    auto object = std::make_unique<PicObject>();
    // The unique_ptr frees the object if Load throws. A load that merely fails still yields a
    // valid, empty object.
    Load(object.get(), path, dc, a, b);
    return object.release();
}

void DeleteImageObject(PicHandle h) { delete h; }

// The copy includes the source paths, stats and turn, so it can answer GetLosslessSource on its
// own.
PicHandle CopyImageObject(PicHandle h) { return h ? new PicObject(*h) : new PicObject; }

namespace {

// Empties the object, then fills it from what read() decoded; non-zero when it did. Nothing is
// read without a source.
template <typename Read>
int LoadWith(PicHandle h, bool source, Read read) {
    if (!h) return 0;
    // Clearing comes before read(), so an exception thrown there also leaves the object empty.
    // Palette method and quality are settings and survive.
    h->image = {};
    h->reduction = 1;
    h->error = {};
    h->problem.clear();
    h->jpegSource.clear();
    h->turn = {};
    h->animationSource.clear();
    if (!source) return 0;
    auto image = read();
    h->error = std::move(image.error);
    // Uses h->error because image.error has just been moved from. On success the text depends on
    // the size recorded there.
    h->problem = image ? picobject::OversizeReason(h->error.size) : picobject::Describe(h->error);
    if (!image) return 0;
    h->reduction = image->reduction;
    h->image = std::move(*image);
    return 1;
}

}  // namespace

int Load(PicHandle h, const char* path, void*, int, int) {
    struct stat before {};
    // Taken before decoding: if the file is rewritten during the read, the later comparison sees a
    // difference and the link is refused.
    const bool known = path && ::stat(path, &before) == 0;
    const int loaded = LoadWith(h, path != nullptr, [path] { return picobject::LoadImageFile(path); });
    if (loaded && known && h->image.source == picobject::Format::Jpeg && h->reduction == 1) {
        h->jpegSource = path;
        h->jpegStat = before;
    }
    if (loaded && known && h->image.frameCount > 1) {
        h->animationSource = path;
        h->animationStat = before;
    }
    return loaded;
}

// Records no source path, so a preview has neither a lossless nor an animation source, even when
// it came from a JPEG.
int LoadPreview(PicHandle h, const char* path, int boxWidth, int boxHeight, int actualSize) {
    return LoadWith(h, path != nullptr, [&] {
        return picobject::LoadPreviewFile(path, {boxWidth, boxHeight, actualSize != 0});
    });
}

int LoadBytes(PicHandle h, std::span<const std::uint8_t> bytes) {
    return LoadWith(h, true, [bytes] { return picobject::LoadImageBytes(bytes); });
}

int GetReduction(PicHandle h) { return Loaded(h) ? h->reduction : 1; }

// The pointer refers to the object's own string, so it holds only until the next load or the
// object's deletion.
const char* GetLoadProblem(PicHandle h) { return h ? h->problem.c_str() : ""; }

const picobject::ImageError* GetLoadError(PicHandle h) { return h ? &h->error : nullptr; }

int IsLoaded(PicHandle h) { return Loaded(h) ? 1 : 0; }
int GetWidth(PicHandle h) { return Loaded(h) ? h->image.width : 0; }
int GetHeight(PicHandle h) { return Loaded(h) ? h->image.height : 0; }
int GetNumBits(PicHandle h) { return Loaded(h) ? h->image.bits : 0; }

int ChangeImageFormat(PicHandle h, int bits) {
    return Loaded(h) ? Changed(h, Applied(h, picobject::ChangeDepth(h->image, bits, h->palette))) : 0;
}

int Stretch(PicHandle h, int width, int height) {
    return Loaded(h) ? Changed(h, Applied(h, picobject::Stretch(h->image, width, height))) : 0;
}

int Rotate(PicHandle h, int degrees) {
    // Degrees become clockwise quarter turns: 270 / 90 % 4 gives 3, and 360 gives 0.
    return Loaded(h) ? Turned(h, Applied(h, picobject::Rotate(h->image, degrees)), {degrees / 90 % 4, false}) : 0;
}

int Reverse(PicHandle h) {
    if (!Loaded(h)) return 0;
    picobject::Reverse(h->image);
    return Turned(h, 1, {0, true});
}

int Invert(PicHandle h) {
    if (!Loaded(h)) return 0;
    picobject::Invert(h->image);
    return Changed(h, 1);
}

int GetLosslessSource(PicHandle h, std::string* path, int* quarterTurns, int* mirrored) {
    struct stat now {};
    if (!Loaded(h) || h->jpegSource.empty() || ::stat(h->jpegSource.c_str(), &now) != 0 || !SameFile(now, h->jpegStat))
        return 0;
    // Outputs are optional and written only after every check has passed, so a 0 return leaves
    // them untouched.
    if (path) *path = h->jpegSource;
    if (quarterTurns) *quarterTurns = h->turn.quarters;
    if (mirrored) *mirrored = h->turn.mirrored ? 1 : 0;
    return 1;
}

int GetAnimationSource(PicHandle h, std::string* path) {
    struct stat now {};
    if (!Loaded(h) || h->animationSource.empty() || ::stat(h->animationSource.c_str(), &now) != 0 ||
        !SameFile(now, h->animationStat))
        return 0;
    if (path) *path = h->animationSource;
    return 1;
}

void PutPicture(PicHandle h, picobject::Image picture) {
    if (!h) return;
    h->image = std::move(picture);
    // The new picture stands alone, so it counts as a single frame whatever animation it was taken
    // from.
    h->image.frameCount = 1;
    h->reduction = 1;
    h->jpegSource.clear();
    h->animationSource.clear();
}

int GetPaletteCreationType(PicHandle h) { return h ? static_cast<int>(h->palette) : 0; }

void SetPaletteCreationType(PicHandle h, int type) {
    // The range check guards the cast to the enum; any other number leaves the current method in
    // place.
    if (h && type >= 0 && type <= 2) h->palette = static_cast<picobject::PaletteMethod>(type);
}

const char* GetExtention(PicHandle h, int code) {
    if (code == -1) return picobject::ExtensionFor(picobject::OwnSaveFormat(h ? h->image.source : picobject::Format::None));
    if (code < 0 || code >= kCodeCount) return "";
    return picobject::ExtensionFor(kCodes[code]);
}

void SetQuality(PicHandle h, int quality) {
    // Out-of-range values are clamped rather than refused: 150 becomes 100 and -5 becomes 0.
    if (h) h->quality = std::clamp(quality, 0, 100);
}

int GetQuality(PicHandle h) { return h ? h->quality : PicObject{}.quality; }

int Save(PicHandle h, const char* path, int) {
    if (!Loaded(h) || !path) return 0;
    return picobject::SaveImageFile(path, h->image, {h->quality, h->palette}) ? 1 : 0;
}

std::vector<std::uint8_t> GetDib(PicHandle h) {
    std::vector<std::uint8_t> dib;
    // A failed encode may have written some bytes, so they are dropped and the caller sees an
    // empty vector.
    if (Loaded(h) && !picobject::EncodeBmp(h->image, dib)) dib.clear();
    return dib;
}

int GetImageInfo(PicHandle h, const char* path, int* width, int* height, int* format, int* bits, int* colors) {
    // Owns the decoded file for the whole call, since `image` may point into it. The object itself
    // is not changed.
    std::optional<picobject::Image> file;
    const picobject::Image* image = nullptr;
    if (path && *path) {
        file = picobject::LoadImageFile(path);
        // When a path is given but cannot be loaded, the result is 0; there is no fallback to the
        // object's picture.
        if (file) image = &*file;
    } else if (Loaded(h)) {
        image = &h->image;
    }
    if (!image) return 0;
    if (width) *width = image->width;
    if (height) *height = image->height;
    if (format) *format = CodeFor(image->source);
    if (bits) *bits = image->bits;
    if (colors) *colors = static_cast<int>(image->palette.size());
    return 1;
}

// Unlike the size getters, this does not test for a loaded picture: an empty object gives a
// non-null pointer to an empty image.
const picobject::Image* GetPicture(PicHandle h) { return h ? &h->image : nullptr; }
