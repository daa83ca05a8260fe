#pragma once
// The collection menus on screen: the items built from the collection store become menu entries,
// and the store's folders open in the file manager.
#include <wx/menu.h>

#include <cstddef>
#include <string>
#include <vector>

#include "collections/FolderMenu.h"

namespace frame {

// Appends the items to menu: paths and titles shown as they are (no mnemonics), submenus owned
// by menu.
void AppendMenuItems(wxMenu& menu, const std::vector<collections::MenuItem>& items);
// Removes and destroys every entry of menu after its first `keep`, then appends the items.
void ReplaceMenuItems(wxMenu& menu, std::size_t keep, const std::vector<collections::MenuItem>& items);
// For a menu on screen: GTK keeps the size it measured when the menu was shown, so its entries
// must stay, while the submenus, shown later, may change. When the entries after the first
// `keep` are the items' own (kinds, texts, commands, states), fills their submenus anew from the
// items and gives true; otherwise changes nothing and gives false.
bool RefillSubmenus(wxMenu& menu, std::size_t keep, const std::vector<collections::MenuItem>& items);

// Shows folder in the desktop's file manager; tells the user, in a box owned by owner, when no
// program could.
void ShowFolder(wxWindow* owner, const std::string& folder);

}  // namespace frame
