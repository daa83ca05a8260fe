#include "resources/PopupMenu.h"

#include "resources/ResourceIds.h"

namespace res {

wxMenu* CreateViewPopupMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_ADD_TO_FAVOURITES, "Add to favourites");
    menu->AppendSeparator();
    menu->Append(ID_COPY_TO_CLIPBOARD, "Copy to clipboard");
    auto* wallpaper = new wxMenu;
    wallpaper->Append(ID_DISPLAY_CENTER, "Display center");
    wallpaper->Append(ID_DISPLAY_TILE, "Dislay tile");
    menu->AppendSubMenu(wallpaper, "Set as wallpaper");
    return menu;
}

}  // namespace res
