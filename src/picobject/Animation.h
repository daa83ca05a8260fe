#pragma once
// Animated GIF and WebP: the frames one after another, each composed on the animation's canvas
// as the file says (GIF: keep, restore to background, restore to previous; WebP through
// libwebp's animation decoder). A reader holds the canvas and one frame, never every frame.
#include <cstdint>
#include <memory>
#include <vector>

#include "picobject/Image.h"
#include "picobject/ImageError.h"

namespace picobject {

// What becomes of a frame's rectangle before the next frame is drawn.
enum class Disposal { Keep, Background, Previous };

struct FrameFacts {
    int x = 0, y = 0, width = 0, height = 0;  // the frame's rectangle on the canvas
    int delayMs = 0;                           // as the file gives it
    Disposal disposal = Disposal::Keep;
};

struct AnimationFacts {
    Format format = Format::None;
    int width = 0, height = 0;  // the canvas
    int plays = 1;              // how many times the frames are shown through; 0 for ever
    std::vector<FrameFacts> frames;
};

// A GIF's loop count (its NETSCAPE2.0 block; none: -1) as plays: the count is of repeats after
// the first showing, as browsers read it, 0 for ever.
int GifPlays(int loopCount);

class FrameReader {
public:
    virtual ~FrameReader() = default;
    const AnimationFacts& Facts() const { return m_facts; }
    // The next frame composed on the canvas, 32 bits with alpha (uncovered canvas is clear);
    // after the last, the first again. On failure `frame` is untouched.
    [[nodiscard]] virtual ImageError Next(Image& frame) = 0;

protected:
    AnimationFacts m_facts;
};

// A reader of the animated GIF or WebP whose whole file is `bytes`; the canvas is checked
// against Image::kMaxPixels first. A file of one frame is read as well (one frame, over again).
Result<std::unique_ptr<FrameReader>> OpenAnimation(std::vector<std::uint8_t> bytes);

// The same for a file, read through platform::RegularFile.
Result<std::unique_ptr<FrameReader>> OpenAnimationFile(const std::string& path);

}  // namespace picobject
