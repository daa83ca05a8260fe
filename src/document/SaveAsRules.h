#pragma once
// Save As: from the name the user confirmed and the chosen filter to the file written.
#include <string>

namespace document {

// The filter list of Save As (Open's without the formats only read); index 1 keeps the picture's
// own format (PNG for a format only read).
inline constexpr int kJpegFilterIndex = 6;
// WebP asks for the quality as JPEG does (100 writes it lossless).
inline constexpr int kWebpFilterIndex = 9;

// The library's extension code for a 1-based filter index: 1 gives -1 (the picture's own
// format), 2..9 give 0..7 (BMP, GIF, PCX, TGA, JPG, TIF, PNG, WEBP).
constexpr int ExtensionCodeForFilter(int filterIndex) { return filterIndex - 2; }

struct SaveAsTarget {
    std::string path;     // folder + name cut before its first "." + extension
    std::string caption;  // that file name alone, upper-cased (CAT.GIF)
};

// `extension` includes its dot (".gif"). A name without a dot stays whole.
SaveAsTarget PlanSaveAs(const std::string& chosenPath, const std::string& extension);

// The quality slider: its value runs 1..200 with the largest number at the top; the JPEG
// quality is that number halved (0..100).
class ValueScroller {
public:
    enum class Action { LineUp, LineDown, PageUp, PageDown, ThumbReleased };

    int Value() const { return m_nValue; }
    int Position() const { return m_position; }
    // The quality that OK would write (0..100): "Quality:50" for the starting value.
    std::string Label(const std::string& name) const;
    // The five actions that move the value; the label is refreshed after each, even at a limit.
    void Scroll(Action action, int thumbPosition = 0);
    // OK: the value is read back from the slider's position.
    int Confirm();

    static constexpr int kMin = 1, kMax = 200;

private:
    int m_nValue = 101;
    int m_position = 100;
};

constexpr int QualityFromValue(int value) { return value / 2; }

}  // namespace document
