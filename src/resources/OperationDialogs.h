#pragma once
// The dialogs of the Operations menu: templates, captions, controls and texts.
namespace res {

inline constexpr int IDD_PALETTE_TYPE = 141;
inline constexpr int IDD_COLOR_DEPTH = 144;
inline constexpr int IDD_IMAGE_SIZE = 176;
inline constexpr int IDD_ROTATE = 178;

// Radio groups count their buttons from the first control.
inline constexpr int IDC_RADIO_FIRST = 1006;
inline constexpr int IDC_WIDTH = 1000;
inline constexpr int IDC_HEIGHT = 1001;
inline constexpr int IDC_CURRENT_SIZE = 1002;

inline constexpr const char* kColorDepthTitle = "Set Color Depth";
inline constexpr const char* kColorDepthGroup = "Depth";
inline constexpr const char* kColorDepthChoices[] = {"8-Bit Color", "16-Bit Color", "24-Bit Color", "32-Bit Color"};

inline constexpr const char* kRotateTitle = "Rotate Image";
inline constexpr const char* kRotateGroup = "Rotation";
inline constexpr const char* kRotateChoices[] = {"90 Degrees", "180 Degrees", "270 Degrees"};

inline constexpr const char* kPaletteTypeTitle = "Palette Creation Type";
inline constexpr const char* kPaletteTypeGroup = "Type";
inline constexpr const char* kPaletteTypeChoices[] = {"Popularity", "Median Cut", "Fixed"};

inline constexpr const char* kImageSizeTitle = "New Image Size";
inline constexpr const char* kWidthLabel = "Width:";
inline constexpr const char* kHeightLabel = "Height:";
inline constexpr const char* kCurrentSizeFormat = "The current size is %d by %d";

// The framework's messages for a field that must hold an integer, in a range (%1..%2).
inline constexpr const char* kEnterInteger = "Please enter an integer.";
inline constexpr const char* kEnterIntegerBetween = "Please enter an integer between %1 and %2.";

// The first pane of the status bar while an operation runs.
inline constexpr const char* kDepthWorking = "Changing the color depth...";
inline constexpr const char* kReverseWorking = "Reversing the image...";
inline constexpr const char* kInvertWorking = "Inverting the image...";
inline constexpr const char* kRotateWorking = "Rotating the image...";
inline constexpr const char* kStretchWorking = "Stretching the image...";

inline constexpr const char* kOkButton = "OK";
inline constexpr const char* kCancelButton = "Cancel";

}  // namespace res
