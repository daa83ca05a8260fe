#pragma once
// The zoom of the view: its steps from 1/8 to 16 times, the size of a zoomed picture and the
// scroll position that keeps the point under the pointer where it is while the zoom changes.
#include "view/ViewGeometry.h"

namespace view {

inline constexpr double kMinZoom = 1.0 / 8;
inline constexpr double kMaxZoom = 16;

// The next step above or below zoom (which need not be a step: a fitted picture's scale is
// not); the end step itself at the ends.
double ZoomIn(double zoom);
double ZoomOut(double zoom);

// The picture's size at zoom, rounded, never below 1x1.
Size ZoomedSize(Size picture, double zoom);

// On one axis: the scroll position after the zoom went from `from` to `to` that keeps the picture
// point under `pointer` (client coordinates) under it. `origin` is where the picture's first
// pixel was in the client (the centring offset less the scroll position); `size` the zoomed
// size, `client` the client's. 0 when the picture then fits (it is centred, not scrolled);
// otherwise within [0, size - client].
int ScrollAfterZoom(int pointer, int origin, double from, double to, int size, int client);

}  // namespace view
