#pragma once
// Menu and accelerator table of resource 127.
#include <wx/accel.h>
#include <wx/menu.h>

#include <span>

namespace res {

// Index of the "Services" popup in the menu bar (its submenus are built at run time).
inline constexpr int kServicesMenuIndex = 2;

wxMenuBar* CreateMainMenu();
wxAcceleratorTable CreateMainAccelerators();
// The entries of that table, in its order.
std::span<const wxAcceleratorEntry> MainAcceleratorEntries();

// The status-bar prompt of a command (the text before "\n"), empty when it has none.
wxString CommandPrompt(int id);
// Its tooltip (the text after "\n"), empty when it has none.
wxString CommandTooltip(int id);

}  // namespace res
