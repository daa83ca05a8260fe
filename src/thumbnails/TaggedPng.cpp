#include "thumbnails/TaggedPng.h"

#include <png.h>
#include <unistd.h>

#include <cerrno>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <memory>

#include "platform/AtomicFile.h"

namespace thumbnails {
namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports through longjmp; the message is kept for the caller.
void OnPngError(png_structp png, png_const_charp message) {
    auto* error = static_cast<std::string*>(png_get_error_ptr(png));
    if (error) *error = message ? message : "unreadable PNG";
    png_longjmp(png, 1);
}
void OnPngWarning(png_structp, png_const_charp) {}

bool ReadRows(png_structp png, png_infop info, TaggedPicture& out, int maxSide, std::string& error) {
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info), height = png_get_image_height(png, info);
    if (width > static_cast<png_uint_32>(maxSide) || height > static_cast<png_uint_32>(maxSide)) {
        error = "the picture is larger than a thumbnail";
        return false;
    }
    // Every colour type becomes 8-bit B, G, R, A, the model's 32 bits.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_bgr(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (!out.image.Allocate(static_cast<int>(width), static_cast<int>(height), 32, false)) {
        error = "the picture has no size";
        return false;
    }
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = out.image.row(static_cast<int>(y));
    png_read_image(png, rows.data());
    png_read_end(png, info);
    png_textp text = nullptr;
    const int count = png_get_text(png, info, &text, nullptr);
    for (int i = 0; i < count; ++i)
        out.tags.emplace_back(text[i].key, std::string(text[i].text, text[i].text_length ? text[i].text_length
                                                                                         : text[i].itxt_length));
    return true;
}

// The one frame libpng jumps back to; nothing in it lives past the jump.
bool ReadPng(png_structp png, png_infop info, std::FILE* file, TaggedPicture& out, int maxSide, std::string& error) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    return ReadRows(png, info, out, maxSide, error);
}

bool WritePng(png_structp png, png_infop info, std::FILE* file, const picobject::Image& image,
              std::vector<png_text>& text) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    // Thumbnails are written once and read often: a quick deflate is enough for their size.
    png_set_compression_level(png, 3);
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width), static_cast<png_uint_32>(image.height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_set_text(png, info, text.data(), static_cast<int>(text.size()));
    png_write_info(png, info);
    png_set_bgr(png);
    for (int y = 0; y < image.height; ++y) png_write_row(png, image.row(y));
    png_write_end(png, info);
    return true;
}

}  // namespace

std::optional<std::string> TagValue(const Tags& tags, const std::string& key) {
    for (const auto& [k, v] : tags)
        if (k == key) return v;
    return std::nullopt;
}

std::optional<TaggedPicture> ReadTaggedPng(const std::string& path, int maxSide, std::string& error) {
    File file(std::fopen(path.c_str(), "rbe"));
    if (!file) {
        error = std::strerror(errno);
        return std::nullopt;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    if (!png) {
        error = "out of memory";
        return std::nullopt;
    }
    png_infop info = png_create_info_struct(png);
    TaggedPicture out;
    const bool read = info && ReadPng(png, info, file.get(), out, maxSide, error);
    png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    if (!read) return std::nullopt;
    return out;
}

bool WriteTaggedPng(const std::string& path, const picobject::Image& image, const Tags& tags, std::string& error) {
    if (image.empty() || image.bits != 32) {
        error = "not a 32-bit picture";
        return false;
    }
    std::string temporary;
    const int fd = platform::CreateTemporaryBeside(path, temporary, error, 0600);
    if (fd < 0) return false;
    File file(::fdopen(fd, "wb"));
    if (!file) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(temporary.c_str());
        return false;
    }
    std::vector<png_text> text(tags.size());
    for (std::size_t i = 0; i < tags.size(); ++i) {
        text[i].compression = PNG_TEXT_COMPRESSION_NONE;
        text[i].key = const_cast<char*>(tags[i].first.c_str());
        text[i].text = const_cast<char*>(tags[i].second.c_str());
        text[i].text_length = tags[i].second.size();
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &error, OnPngError, OnPngWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info) error = "out of memory";
    bool written = png && info && WritePng(png, info, file.get(), image, text);
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // A cache file needs no flush to disk: one lost in a crash is made again.
    if (written && (std::fflush(file.get()) != 0 || std::ferror(file.get()))) {
        error = std::strerror(errno);
        written = false;
    }
    file.reset();
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        written = false;
    }
    if (!written) ::unlink(temporary.c_str());
    return written;
}

}  // namespace thumbnails
