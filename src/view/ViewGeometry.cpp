#include "view/ViewGeometry.h"

#include <algorithm>
#include <cmath>

namespace view {

Size FitSize(Size picture, Size client) {
    if (client.width <= 0 || client.height <= 0 || picture.width <= 0 || picture.height <= 0) return picture;
    const float rx = static_cast<float>(picture.width) / static_cast<float>(client.width);
    const float ry = static_cast<float>(picture.height) / static_cast<float>(client.height);
    const float s = rx > ry ? rx : ry;
    // The ratio is single precision, the division by it is not: this leaves the constraining
    // side one pixel short at times, as the view always did.
    return {std::max(1, static_cast<int>(picture.width / static_cast<double>(s))),
            std::max(1, static_cast<int>(picture.height / static_cast<double>(s)))};
}

int CentringOffset(int picture, int client) { return picture < client ? (client - picture) / 2 : 0; }

std::vector<Rect> Margins(Size picture, Size client) {
    std::vector<Rect> margins;
    const int ox = CentringOffset(picture.width, client.width);
    const int oy = CentringOffset(picture.height, client.height);
    if (picture.width < client.width) {
        margins.push_back({picture.width + ox, 0, client.width - picture.width - ox, client.height});
        margins.push_back({0, 0, ox, client.height});
    }
    if (picture.height < client.height) {
        margins.push_back({0, oy + picture.height, client.width, client.height - picture.height - oy});
        margins.push_back({0, 0, client.width, oy});
    }
    std::erase_if(margins, [](const Rect& r) { return r.width <= 0 || r.height <= 0; });
    return margins;
}

namespace {

// [from, from + length) of the client in picture pixels along one axis.
void VisibleSpan(int drawn, double scale, int offset, int scroll, int length, int& start, int& size) {
    const double first = (scroll - offset) / scale;
    const double last = (scroll - offset + length) / scale;
    const int a = std::clamp(static_cast<int>(std::floor(first)), 0, drawn);
    const int b = std::clamp(static_cast<int>(std::ceil(last)), 0, drawn);
    start = a;
    size = b - a;
}

}  // namespace

Rect VisiblePart(Size drawn, double scale, int ox, int oy, int scrollX, int scrollY, Size client) {
    Rect r;
    VisibleSpan(drawn.width, scale, ox, scrollX, client.width, r.x, r.width);
    VisibleSpan(drawn.height, scale, oy, scrollY, client.height, r.y, r.height);
    return r;
}

std::vector<Rect> Tiles(Rect area, int side) {
    std::vector<Rect> tiles;
    for (int y = area.y; y < area.y + area.height; y += side)
        for (int x = area.x; x < area.x + area.width; x += side)
            tiles.push_back({x, y, std::min(side, area.x + area.width - x), std::min(side, area.y + area.height - y)});
    return tiles;
}

}  // namespace view
