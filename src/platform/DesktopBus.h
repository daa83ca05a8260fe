#pragma once
// The desktops' settings services on the session bus, through GIO's D-Bus client. Nothing here
// starts a bus, and no service but the desktop portal, which the bus starts on demand by design:
// every other call goes only to a name that someone owns already.
#include <optional>
#include <string>
#include <vector>

namespace platform {

// True when a session bus is reachable without starting one and name has an owner on it.
bool SessionBusNameHasOwner(const std::string& name);

// XFCE's settings daemon (org.xfce.Xfconf): the property names of channel under base.
std::optional<std::vector<std::string>> XfconfPropertyNames(const std::string& channel, const std::string& base,
                                                            std::string& error);
bool XfconfSetString(const std::string& channel, const std::string& property, const std::string& value,
                     std::string& error);
bool XfconfSetInt(const std::string& channel, const std::string& property, int value, std::string& error);

// The file manager (org.freedesktop.FileManager1), when one owns that name: shows the folder the
// URI names.
bool FileManagerShowFolder(const std::string& uri, std::string& error);
// The same: shows the folder of the file the URI names, with the file selected.
bool FileManagerShowItems(const std::string& uri, std::string& error);

// KDE Plasma's shell (org.kde.plasmashell): runs a desktop script.
bool PlasmaEvaluateScript(const std::string& script, std::string& error);

// The desktop portal (org.freedesktop.portal.Desktop) where one runs or the bus can start one.
enum class PortalRequest { NoPortal, Sent, Failed };
// Hands the portal's Wallpaper interface the file at path, open for reading, as the desktop's
// background, asking for no preview. Sent once the portal took the request: from then on it is the
// portal's to ask the user (it may show a preview) and to set it. NoPortal, and no error, when no
// portal or none with that interface is there.
PortalRequest PortalSetWallpaperFile(const std::string& path, std::string& error);

}  // namespace platform
