#pragma once
// The clipboard on a Wayland display. The toolkit's clipboard there offers no format of its own
// (its hidden owner window never takes the selection's formats), so the picture is offered
// through GTK's clipboard directly.
#include <cstdint>
#include <memory>
#include <vector>

#include "view/ClipboardPicture.h"

namespace view {

// Offers the picture as PNG and BMP on the clipboard when the display is a Wayland one; false
// (nothing done) on any other display.
bool OfferOnWaylandClipboard(std::shared_ptr<ClipboardPicture> picture);

bool OnWaylandDisplay();
// On a Wayland display, the clipboard's data in that format; empty when it offers none.
std::vector<std::uint8_t> ReadFromWaylandClipboard(const char* format);

}  // namespace view
