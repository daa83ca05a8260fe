#include "frame/ImageInfo.h"

#include <cstdio>

namespace frame {

namespace {

// Only ASCII letters change: the type names are ASCII and UTF-8 bytes above 0x7f stay as they are.
std::string UpperAscii(std::string text) {
    for (char& c : text)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return text;
}

}  // namespace

std::string InfoText(std::string_view typeName, const ImageFigures& figures) {
    char text[96];
    std::snprintf(text, sizeof text, "%.*s %d:%d  %d Bpp", static_cast<int>(typeName.size()), typeName.data(),
                  figures.width, figures.height, figures.bits);
    return text;
}

ImageInfo DescribeImage(const LoaderState& state, const std::function<ImageFigures()>& figures) {
    if (state.loading) return {kGlyphBusy, std::nullopt};
    if (state.error) return {kGlyphError, state.errorText};

    const std::string upper = UpperAscii(state.path);
    const std::size_t dot = upper.find('.');
    const std::string_view tested = std::string_view(upper).substr(dot == std::string::npos ? 0 : dot);
    int match = -1;
    for (std::size_t i = 0; i < kTypeNames.size(); ++i)
        if (tested.find(kTypeNames[i]) != std::string_view::npos) match = static_cast<int>(i);
    if (match < 0) return {kGlyphUnknown, std::nullopt};
    return {match, InfoText(kTypeNames[static_cast<std::size_t>(match)], figures())};
}

}  // namespace frame
