#include "frame/ImageInfo.h"

#include <array>
#include <cstdio>

namespace frame {

namespace {

struct TypeGlyph {
    int glyph;
    std::string_view name;
};

// The glyph and name of each library format code.
constexpr std::array<TypeGlyph, 12> kTypeOfFormat = {{{0, "BMP"},
                                                     {1, "GIF"},
                                                     {3, "PCX"},
                                                     {4, "TGA"},
                                                     {2, "JPG"},
                                                     {5, "TIF"},
                                                     {kGlyphPng, "PNG"},
                                                     {kGlyphWebp, "WEBP"},
                                                     {kGlyphAvif, "AVIF"},
                                                     {kGlyphHeic, "HEIC"},
                                                     {kGlyphJxl, "JXL"},
                                                     {kGlyphSvg, "SVG"}}};

}  // namespace

std::string InfoText(std::string_view typeName, const ImageFigures& figures) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*s %d:%d  %d Bpp", static_cast<int>(typeName.size()), typeName.data(),
                  figures.width, figures.height, figures.bits);
    return text;
}

ImageInfo DescribeImage(const LoaderState& state, const std::function<std::optional<ImageFigures>()>& figures) {
    if (state.loading) return {kGlyphBusy, std::nullopt, std::nullopt};
    if (state.error) return {kGlyphError, state.errorText.substr(0, state.errorText.find(": ")), state.errorText};
    const std::optional<ImageFigures> shown = figures();
    if (!shown || shown->format < 0 || shown->format >= static_cast<int>(kTypeOfFormat.size()))
        return {kGlyphUnknown, std::nullopt, std::nullopt};
    const TypeGlyph& type = kTypeOfFormat[static_cast<std::size_t>(shown->format)];
    return {type.glyph, InfoText(type.name, *shown), std::nullopt};
}

}  // namespace frame
