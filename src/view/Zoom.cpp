#include "view/Zoom.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace view {

namespace {

constexpr double kSteps[] = {1.0 / 8, 1.0 / 6, 1.0 / 4, 1.0 / 3, 1.0 / 2, 2.0 / 3, 1, 1.5, 2, 3, 4, 6, 8, 12, 16};
// Scales closer than this to a step count as that step.
constexpr double kSlack = 1e-6;

}  // namespace

double ZoomIn(double zoom) {
    for (double step : kSteps)
        if (step > zoom + kSlack) return step;
    return kMaxZoom;
}

double ZoomOut(double zoom) {
    for (auto it = std::rbegin(kSteps); it != std::rend(kSteps); ++it)
        if (*it < zoom - kSlack) return *it;
    return kMinZoom;
}

Size ZoomedSize(Size picture, double zoom) {
    return {std::max(1, static_cast<int>(std::lround(picture.width * zoom))),
            std::max(1, static_cast<int>(std::lround(picture.height * zoom)))};
}

int ScrollAfterZoom(int pointer, int origin, double from, double to, int size, int client) {
    if (size <= client) return 0;
    const double point = (pointer - origin) / from;  // in picture pixels
    const long scroll = std::lround(point * to - pointer);
    return static_cast<int>(std::clamp<long>(scroll, 0, size - client));
}

}  // namespace view
