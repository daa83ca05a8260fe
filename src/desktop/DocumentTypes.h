#pragma once
// The image types the program claims on the desktop, and where their records live.
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace desktop {

struct DocumentType {
    const char* profileName;  // its entry in the profile section "Types"
    const char* extension;
    const char* classPrefix;
    const char* description;
    int iconIndex;            // the type's document icon, 1..10
    std::vector<const char*> mimeTypes;
};

// In the order in which they are registered: BMP, GIF, JPG, TIF, PCX, TGA, then the later PNG,
// WEBP, AVIF, HEIC, JXL and SVG.
std::span<const DocumentType> RegisteredTypes();
// The type whose profile name is name; null for any other name.
const DocumentType* TypeNamed(std::string_view profileName);

// "BMP.Vantoscope.Document": the class an extension points at.
std::string ClassName(const DocumentType& type);
// The class's desktop file id, "BMP.Vantoscope.Document.desktop".
std::string DesktopFileId(const DocumentType& type);
// The theme name of the type's icon.
std::string IconName(const DocumentType& type);

// The program's own application entry: listed in the application menus and offered by file
// managers for its types ("Open With"). Its id (the program's home page's domain, reversed) is
// also the installed AppStream component's and the application icon's.
inline constexpr const char* kApplicationId = "org.example.kalidrome";
inline constexpr const char* kApplicationEntryId = "org.example.kalidrome.desktop";
// Every type's MIME types, in registration order.
std::vector<std::string> RegisteredMimeTypes();
// Whether a desktop file id is one of the program's own: the application entry or a class.
bool IsOurs(std::string_view desktopId);

// Where the desktop records are kept.
struct DesktopPlaces {
    std::string applicationsDir;  // the class entries
    std::string iconsDir;         // 48x48 application icons of the hicolor theme
    std::string mimeAppsList;     // the extensions' links to their classes
    std::string mimeAppsLock;     // our lock while we edit that shared file
    // Every mimeapps.list the desktop reads, in its order; mimeAppsList comes first when it is
    // not among them.
    std::vector<std::string> mimeAppsLookup;

    // From the XDG folders of the environment.
    static DesktopPlaces FromEnvironment();
};

}  // namespace desktop
