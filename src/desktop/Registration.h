#pragma once
// The desktop records of the six document classes, written at every full start.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "desktop/DocumentTypes.h"

namespace platform {
class ProfileStore;
}

namespace desktop {

// The PNG picture of a type's document icon, by icon index (1..6).
using IconPicture = std::function<std::vector<std::uint8_t>(int iconIndex)>;

// Writes, for each type in registration order, its icon and its class entry (description, the
// executable with the file as its one argument, icon, MIME types, hidden from menus), then points
// the type at its class unless the user cleared it ("Types"/<name> is 0). Files whose content is
// already right are left untouched. Failures are reported on stderr and start-up goes on.
void RegisterDocumentTypes(const DesktopPlaces& places, const std::string& executable, const IconPicture& icon,
                           const platform::ProfileStore& profile);

}  // namespace desktop
