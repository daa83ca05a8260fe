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

wxMenu* CreateGridPopupMenu() {
    auto* menu = new wxMenu;
    menu->Append(ID_OPEN_SELECTED, "&Open");
    menu->AppendSeparator();
    menu->Append(ID_RENAME, "Re&name...");
    menu->Append(ID_EDIT_CLEAR, "&Delete");
    menu->Append(ID_COPY_TO_FOLDER, "Cop&y to...");
    menu->Append(ID_MOVE_TO_FOLDER, "&Move to...");
    menu->AppendSeparator();
    menu->Append(ID_OPEN_WITH, "Open &With...");
    menu->Append(ID_SHOW_IN_FOLDER, "Show in &folder");
    menu->Append(ID_PROPERTIES, "Prope&rties");
    return menu;
}

}  // namespace res
