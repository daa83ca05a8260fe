#pragma once
// Where the link banner goes on the toolbar, and which frame of its strip it shows next: the
// arithmetic of the banner, apart from its window.
#include <optional>

namespace frame {

struct BannerRect {
    int x = 0, y = 0, width = 0, height = 0;
    bool empty() const { return width <= 0 || height <= 0; }
    friend bool operator==(const BannerRect&, const BannerRect&) = default;
};

inline constexpr int kBannerWidth = 64;

// The frame after `current` in a strip of `frames` played frames: 0, 1, ..., frames - 1, 0, ...
int NextBannerFrame(int current, int frames);

// Where a frame of `frameSize` pixels starts in a client area of `clientSize` pixels: centred,
// so a frame larger than the area is clipped equally on both sides (the offset is negative).
int CentredFrameOffset(int clientSize, int frameSize);

// What the placement check sees of the frame and its toolbar.
struct BannerSurroundings {
    bool toolBarShown = false;
    BannerRect frame;             // the frame window's rectangle on the screen
    int clientWidth = 0;          // the frame's inside, which the docked toolbar spans
    int toolBarHeight = 0;
    std::optional<int> slotLeft;  // the banner slot's left edge on the toolbar; none: no slot
    int edge = 2;                 // the system's edge size
    friend bool operator==(const BannerSurroundings&, const BannerSurroundings&) = default;
};

struct BannerPlacement {
    enum class Action { Hide, Keep, Show };
    Action action = Action::Hide;
    BannerRect banner;  // Show: the banner's rectangle in toolbar coordinates
    int slotWidth = 0;  // Show: the width the slot takes before the banner
};

// Remembers what the last placement saw, so an unchanged frame and toolbar cost one comparison.
// The banner sits 64 pixels wide near the toolbar's right end, inset by twice the edge at top
// and bottom; the slot before it stretches to fill the rest, and when less than 2 pixels would
// be left the banner is hidden. A slot that moved (tools shown or hidden before it) counts as a
// change, as a moved or resized frame does.
class BannerPlacer {
public:
    BannerPlacement Place(const BannerSurroundings& around);
    // The next placement is done in full (on maximise, when the frame is shown or hidden).
    void Forget() { m_last.reset(); }
    bool Shown() const { return m_bShown; }

private:
    std::optional<BannerSurroundings> m_last;
    bool m_bShown = false;
};

}  // namespace frame
