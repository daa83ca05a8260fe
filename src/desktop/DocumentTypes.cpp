#include "desktop/DocumentTypes.h"

#include <algorithm>
#include <cctype>

#include "platform/MimeAppsList.h"
#include "platform/XdgPaths.h"

namespace desktop {
namespace {

const std::vector<DocumentType> kTypes = {
    {"BMP", ".bmp", "BMP.Vantoscope", "BMP Document", 1, {"image/bmp"}},
    {"GIF", ".gif", "GIF.Vantoscope", "GIF Document", 2, {"image/gif"}},
    {"JPG", ".jpg", "JPG.Vantoscope", "JPG Document", 3, {"image/jpeg"}},
    {"TIF", ".tif", "TIF.Vantoscope", "TIF Document", 4, {"image/tiff"}},
    {"PCX", ".pcx", "PCX.Vantoscope", "PCX Document", 5, {"image/vnd.zbrush.pcx", "image/x-pcx"}},
    {"TGA", ".tga", "TGA.Vantoscope", "TGA Document", 6, {"image/x-tga"}},
    {"PNG", ".png", "PNG.Vantoscope", "PNG Document", 7, {"image/png"}},
    {"WEBP", ".webp", "WEBP.Vantoscope", "WEBP Document", 8, {"image/webp"}},
    {"AVIF", ".avif", "AVIF.Vantoscope", "AVIF Document", 9, {"image/avif"}},
    {"HEIC", ".heic", "HEIC.Vantoscope", "HEIC Document", 10, {"image/heic", "image/heif"}},
    {"JXL", ".jxl", "JXL.Vantoscope", "JXL Document", 11, {"image/jxl"}},
    {"SVG", ".svg", "SVG.Vantoscope", "SVG Document", 12, {"image/svg+xml", "image/svg+xml-compressed"}},
};

}  // namespace

std::span<const DocumentType> RegisteredTypes() { return kTypes; }

std::vector<std::string> RegisteredMimeTypes() {
    std::vector<std::string> mimeTypes;
    for (const DocumentType& type : kTypes) mimeTypes.insert(mimeTypes.end(), type.mimeTypes.begin(), type.mimeTypes.end());
    return mimeTypes;
}

const DocumentType* TypeNamed(std::string_view profileName) {
    const auto it = std::find_if(kTypes.begin(), kTypes.end(),
                                 [&](const DocumentType& t) { return t.profileName == profileName; });
    return it == kTypes.end() ? nullptr : &*it;
}

std::string ClassName(const DocumentType& type) { return std::string(type.classPrefix) + ".Document"; }

std::string DesktopFileId(const DocumentType& type) { return ClassName(type) + ".desktop"; }

std::string IconName(const DocumentType& type) {
    std::string name = "vantoscope-";
    for (const char* c = type.profileName; *c; ++c) name += static_cast<char>(std::tolower(*c));
    return name + "-document";
}

bool IsOurs(std::string_view desktopId) {
    return desktopId == kApplicationEntryId ||
           std::any_of(kTypes.begin(), kTypes.end(), [&](const DocumentType& t) { return DesktopFileId(t) == desktopId; });
}

DesktopPlaces DesktopPlaces::FromEnvironment() {
    const std::string data = platform::DataHome();
    const std::string config = platform::ConfigHome();
    return {data + "/applications", data + "/icons/hicolor/48x48/apps", config + "/mimeapps.list",
            config + "/kalidrome/mimeapps.list.lock", platform::MimeAppsListsInLookupOrder()};
}

}  // namespace desktop
