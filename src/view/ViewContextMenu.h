#pragma once
// The image view's context menu (resource 140) and its commands: the shown file into the
// Favourites collection, the picture onto the clipboard, the file as the desktop wallpaper.
#include <wx/gdicmn.h>
#include <wx/window.h>

#include <string>

#include "picobject/PicObject.h"
#include "view/ClipboardPicture.h"

namespace platform {
class ProfileStore;
}

namespace view {

// Where the commands write, handed down by the main window.
struct ContextMenuPlaces {
    std::string favouritesDir;
    std::string wallpaperDir;
    platform::ProfileStore* profile = nullptr;  // outlives the view
};

// Sends a command to the main window, at once, as the view's own.
void SendToMainWindow(wxWindow* view, int command);

// Shows the menu at a point of the view and returns when it has closed; a chosen item's command
// goes to the view. Then lets a held slide show go on (command 32792), chosen or not.
void PopupContextMenu(wxWindow* view, const wxPoint& at);

// A shortcut to shownPath in the Favourites collection, replacing one of the same name. Nothing
// without a shown file.
void AddToFavourites(const ContextMenuPlaces& places, const std::string& shownPath);

// Puts the picture as it is now on the clipboard, which keeps it while the program runs; the PNG
// is made by `encode` on a worker, the window goes on at once. Nothing loaded: the clipboard is
// left as it is. True when the clipboard took it.
bool CopyToClipboard(PicHandle h, ClipboardPicture::PngEncoder encode);

// Makes the shown file, as it is on disk, the wallpaper (tile 0 centred, 1 tiled). Returns the
// failure to tell the user, empty when it worked. Nothing when the file is gone.
wxString SetAsWallpaper(const ContextMenuPlaces& places, const std::string& shownPath, int tile);

}  // namespace view
