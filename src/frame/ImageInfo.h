#pragma once
// What the status bar's two right-hand panes say about the shown picture: a glyph for the type
// or the loader's state, and a text with the type, size and depth, or the loader's error.
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace frame {

// Glyphs of the type strip: 0..5 are BMP, GIF, JPG, PCX, TGA and TIF, then the loader's states,
// then the later types.
inline constexpr int kGlyphBusy = 6;
inline constexpr int kGlyphError = 7;
inline constexpr int kGlyphUnknown = 8;
inline constexpr int kGlyphPng = 9;
inline constexpr int kGlyphWebp = 10;
inline constexpr int kGlyphAvif = 11;
inline constexpr int kGlyphHeic = 12;
inline constexpr int kGlyphJxl = 13;
inline constexpr int kGlyphSvg = 14;
inline constexpr int kGlyphCount = 15;

struct LoaderState {
    bool loading = false;
    bool error = false;
    std::string errorText;
};

struct ImageFigures {
    int width = 0;
    int height = 0;
    int bits = 0;
    int format = -1;  // as the library recognised the file: its format code (0 BMP, 1 GIF, 2 PCX, 3 TGA, 4 JPG, 5 TIF, 6 PNG, 7 WEBP, 8 AVIF, 9 HEIC, 10 JXL, 11 SVG)
};

struct ImageInfo {
    int glyph = kGlyphUnknown;
    std::optional<std::string> text;  // none: the pane keeps the text it has
    // A failed load's whole text, its reason included, for the wide first pane; the information
    // pane gets the text before the reason.
    std::optional<std::string> failure;
};

// "JPG 640:480  24 Bpp"
std::string InfoText(std::string_view typeName, const ImageFigures& figures);

// A failure reads "Error loading image: <reason>" when the library said why.
// The type is the picture's own, as the library recognised its content; the file's name plays no
// part. `figures` asks the library about the picture shown (none when nothing is); it is never
// called while the loader is busy or after a failed load.
ImageInfo DescribeImage(const LoaderState& state, const std::function<std::optional<ImageFigures>()>& figures);

}  // namespace frame
