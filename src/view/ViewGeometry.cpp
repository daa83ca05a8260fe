#include "view/ViewGeometry.h"

#include <algorithm>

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

}  // namespace view
