#include "frame/ImageInfo.h"

#include <cstdio>

namespace frame {

namespace {

// The glyph of each library format code.
constexpr std::array<int, 6> kGlyphOfFormat = {0, 1, 3, 4, 2, 5};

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
    if (!shown || shown->format < 0 || shown->format >= static_cast<int>(kGlyphOfFormat.size()))
        return {kGlyphUnknown, std::nullopt, std::nullopt};
    const int glyph = kGlyphOfFormat[static_cast<std::size_t>(shown->format)];
    return {glyph, InfoText(kTypeNames[static_cast<std::size_t>(glyph)], *shown), std::nullopt};
}

}  // namespace frame
