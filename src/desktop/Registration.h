#pragma once
// The desktop records of the document classes, written at every full start.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/AssociationStore.h"
#include "desktop/DocumentTypes.h"
#include "platform/DesktopEntry.h"

namespace desktop {

// The PNG picture of an icon by index: 0 the program's, 1..6 the types' document icons.
using IconPicture = std::function<std::vector<std::uint8_t>(int iconIndex)>;

inline constexpr const char* kApplicationIconName = kApplicationId;

// The application entry: in the menus, offered for every registered MIME type, starting
// executable with the file.
platform::DesktopEntry ApplicationEntry(const std::string& executable);

// Writes the icons, the application entry (listing every type's MIME types, for "Open With") and,
// for each type in registration order, its class entry (description, the executable with the
// file as its one argument, icon, hidden from menus). Which program opens a type is the user's to
// say (the file-types dialog, or the desktop's own settings): nothing here points a type at the
// program, and where the desktop would now fall back to the application entry, the program it
// chose before is kept as the default. Files whose content is already right are left untouched.
// With installedEntry (the application entry installed with the program, empty when there is
// none) the folder gets no application entry or icon of its own, and loses those a start from
// elsewhere left: the menu lists the program once. Failures are reported on stderr and start-up
// goes on.
void RegisterDocumentTypes(const DesktopPlaces& places, const std::string& executable, const IconPicture& icon,
                           const std::string& installedEntry,
                           const DesktopPrograms& programs = DesktopPrograms::OfTheDesktop());

}  // namespace desktop
