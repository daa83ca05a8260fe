#pragma once
// What the Operations menu decides without a window: the depth dialog's preset, the size dialog's
// checks, and the library call each confirmed dialog makes.
#include <optional>
#include <string>
#include <string_view>

#include "picobject/PicObject.h"

namespace view {

// The depth dialog opened on a picture of `bits`: the button of the present depth (disabled,
// -1 none) and the one preselected (-1 none), as indexes of 8, 16, 24 and 32 bits.
struct DepthPreset {
    int current = -1;
    int depth = -1;
    friend bool operator==(const DepthPreset&, const DepthPreset&) = default;
};
DepthPreset DepthPresetFor(int bits);

// A whole-picture change, as the library is asked for it.
struct PictureOperation {
    enum class Kind { Depth, Reverse, Invert, Rotate, Stretch };
    Kind kind = Kind::Reverse;
    int first = 0;   // Depth: bits; Rotate: degrees; Stretch: width
    int second = 0;  // Stretch: height
    friend bool operator==(const PictureOperation&, const PictureOperation&) = default;
};

// What the dialogs' radio choices ask for; none when no button was chosen.
std::optional<PictureOperation> DepthOperation(int depthIndex);   // 8 * index + 8 bits
std::optional<PictureOperation> RotateOperation(int angleIndex);  // (index + 1) * 90 degrees

// What the status bar says while the operation runs.
const char* WorkingText(PictureOperation::Kind kind);

// Runs the operation on h through the library; false when the library refused it.
bool Apply(PicHandle h, const PictureOperation& op);

// The size dialog's width and height: an integer within 1..2500, or the framework's message.
inline constexpr int kMinSide = 1;
inline constexpr int kMaxSide = 2500;
struct SideCheck {
    std::optional<int> value;
    std::string message;  // empty when the value is good
};
SideCheck CheckSide(std::string_view text);

// "The current size is 300 by 200"
std::string CurrentSizeText(int width, int height);

}  // namespace view
