#include "view/OperationRules.h"

#include <cerrno>
#include <cstdio>
#include <climits>
#include <cstdlib>

#include "resources/OperationDialogs.h"

namespace view {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Replace(std::string text, std::string_view marker, const std::string& value) {
    const std::size_t at = text.find(marker);
    if (at != std::string::npos) text.replace(at, marker.size(), value);
    return text;
}

}  // namespace

DepthPreset DepthPresetFor(int bits) {
    switch (bits) {
        case 1:
        case 4: return {-1, 0};
        case 8: return {0, 2};
        case 16: return {1, 2};
        case 24: return {2, 1};
        case 32: return {3, 2};
        default: return {-1, -1};
    }
}

std::optional<PictureOperation> DepthOperation(int depthIndex) {
    if (depthIndex < 0 || depthIndex > 3) return std::nullopt;
    return PictureOperation{PictureOperation::Kind::Depth, 8 * depthIndex + 8};
}

std::optional<PictureOperation> RotateOperation(int angleIndex) {
    if (angleIndex < 0 || angleIndex > 2) return std::nullopt;
    return PictureOperation{PictureOperation::Kind::Rotate, (angleIndex + 1) * 90};
}

const char* WorkingText(PictureOperation::Kind kind) {
    switch (kind) {
        case PictureOperation::Kind::Depth: return res::kDepthWorking;
        case PictureOperation::Kind::Reverse: return res::kReverseWorking;
        case PictureOperation::Kind::Invert: return res::kInvertWorking;
        case PictureOperation::Kind::Rotate: return res::kRotateWorking;
        case PictureOperation::Kind::Stretch: return res::kStretchWorking;
    }
    return "";
}

bool Apply(PicHandle h, const PictureOperation& op) {
    switch (op.kind) {
        case PictureOperation::Kind::Depth: return ChangeImageFormat(h, op.first) != 0;
        case PictureOperation::Kind::Reverse: return Reverse(h) != 0;
        case PictureOperation::Kind::Invert: return Invert(h) != 0;
        case PictureOperation::Kind::Rotate: return Rotate(h, op.first) != 0;
        case PictureOperation::Kind::Stretch: return Stretch(h, op.first, op.second) != 0;
    }
    return false;
}

// As the framework reads an integer field: blanks around an optionally signed number, nothing else.
SideCheck CheckSide(std::string_view text) {
    const std::string field(text);
    const char* p = field.c_str();
    while (IsBlank(*p)) ++p;
    const bool digitFollows = (*p == '+' || *p == '-') ? (p[1] >= '0' && p[1] <= '9') : (*p >= '0' && *p <= '9');
    char* end = nullptr;
    errno = 0;
    const long value = digitFollows ? std::strtol(p, &end, 10) : 0;
    if (digitFollows) {
        while (IsBlank(*end)) ++end;
    }
    if (!digitFollows || *end != '\0' || errno == ERANGE || value < INT_MIN || value > INT_MAX)
        return {std::nullopt, res::kEnterInteger};
    if (value < kMinSide || value > kMaxSide)
        return {std::nullopt, Replace(Replace(res::kEnterIntegerBetween, "%1", std::to_string(kMinSide)), "%2",
                                      std::to_string(kMaxSide))};
    return {static_cast<int>(value), {}};
}

std::string CurrentSizeText(int width, int height) {
    char text[64];
    std::snprintf(text, sizeof text, res::kCurrentSizeFormat, width, height);
    return text;
}

}  // namespace view
