#pragma once
// Where the picture goes in the view: the fitted size and the centring of a smaller picture.
#include <vector>

namespace view {

struct Size {
    int width = 0, height = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

struct Rect {
    int x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// The largest size of the same proportions that fits the client, from single-precision ratios
// (so 1000x1000 into 700x700 gives 699x699; small pictures are enlarged). The picture's own size
// when the client has no area, and never below 1x1.
Size FitSize(Size picture, Size client);

// Half the difference, rounded down, when the picture is smaller on that axis; else 0.
int CentringOffset(int picture, int client);

// The parts of the client around a centred picture, to be painted white.
std::vector<Rect> Margins(Size picture, Size client);

// The part of a picture drawn `scale` times its size at (ox, oy) minus the scroll position that
// falls into the client, in the picture's own pixels: whole pixels, clamped to the picture.
Rect VisiblePart(Size drawn, double scale, int ox, int oy, int scrollX, int scrollY, Size client);

// The rectangle cut into tiles of at most `side` x `side`, row by row: an X server refuses
// pixmaps wider or higher than 32767.
std::vector<Rect> Tiles(Rect area, int side);

}  // namespace view
