#pragma once
// Menu resource 140 ("Popup01"): the image view's context menu.
#include <wx/menu.h>

namespace res {

// "Add to favourites", a separator, "Copy to clipboard", and the "Set as wallpaper" submenu
// with "Display center" and "Dislay tile". All items always enabled.
wxMenu* CreateViewPopupMenu();

// The menu of a cell of the folder's grid: the commands on its file (Open the picture, then
// those of the File menu that act on a file), none on a shown picture's pixels.
wxMenu* CreateGridPopupMenu();

// The status line after a wallpaper command failed (%s: the reason).
inline constexpr const char* kWallpaperNotMade = "The wallpaper could not be made: %s";
inline constexpr const char* kWallpaperNotShown = "The wallpaper could not be set: %s";

}  // namespace res
