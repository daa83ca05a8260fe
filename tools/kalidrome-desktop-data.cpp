// The files `make install` puts on the desktop, made from the program's own code so that they
// always agree with what it registers and draws:
//
//   kalidrome-desktop-data METAINFO-TEMPLATE FOLDER
// writes, under FOLDER (laid out as the data folder, share/), the application entry
// applications/ID.desktop, the AppStream metainfo metainfo/ID.metainfo.xml (the template with
// @APPLICATION_ID@, @DESKTOP_ENTRY@ and @MEDIA_TYPES@ filled in) and the icons
// icons/hicolor/NxN/apps/ID.png and icons/hicolor/scalable/apps/ID.svg.
#include <wx/image.h>
#include <wx/init.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "desktop/Registration.h"
#include "resources/Artwork.h"

namespace {

namespace fs = std::filesystem;

constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The nominal size of the scalable icon; its lines are as thick as the 48-pixel picture's.
constexpr int kScalableSize = 48;

bool WriteText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    out.close();
    if (out) return true;
    std::fprintf(stderr, "kalidrome-desktop-data: cannot write %s\n", path.c_str());
    return false;
}

void ReplaceAll(std::string& text, const std::string& placeholder, const std::string& value) {
    for (std::size_t at = text.find(placeholder); at != std::string::npos; at = text.find(placeholder, at + value.size()))
        text.replace(at, placeholder.size(), value);
}

bool WriteMetainfo(const fs::path& templatePath, const fs::path& path) {
    std::ifstream in(templatePath, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kalidrome-desktop-data: cannot read %s\n", templatePath.c_str());
        return false;
    }
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string mediaTypes;
    for (const std::string& mime : desktop::RegisteredMimeTypes()) mediaTypes += "    <mediatype>" + mime + "</mediatype>\n";
    ReplaceAll(text, "    @MEDIA_TYPES@\n", mediaTypes);
    ReplaceAll(text, "@DESKTOP_ENTRY@", desktop::kApplicationEntryId);
    ReplaceAll(text, "@APPLICATION_ID@", desktop::kApplicationId);
    return WriteText(path, text);
}

bool WriteIcons(const fs::path& hicolor) {
    const std::string file = std::string(desktop::kApplicationIconName);
    for (int size : kIconSizes) {
        const std::string folder = std::to_string(size) + "x" + std::to_string(size);
        const fs::path path = hicolor / folder / "apps" / (file + ".png");
        std::error_code ec;
        fs::create_directories(path.parent_path(), ec);
        wxBitmap bitmap;
        bitmap.CopyFromIcon(res::MainIcon(size));
        if (!bitmap.ConvertToImage().SaveFile(path.string(), wxBITMAP_TYPE_PNG)) {
            std::fprintf(stderr, "kalidrome-desktop-data: cannot write %s\n", path.c_str());
            return false;
        }
    }
    return WriteText(hicolor / "scalable" / "apps" / (file + ".svg"), res::MainIconSvg(kScalableSize));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kalidrome-desktop-data METAINFO-TEMPLATE FOLDER\n");
        return 2;
    }
    wxInitializer toolkit;
    wxImage::AddHandler(new wxPNGHandler);
    const fs::path folder = argv[2];
    // Installed, the launcher is found on the PATH.
    const bool written =
        WriteText(folder / "applications" / desktop::kApplicationEntryId,
                  platform::EntryText(desktop::ApplicationEntry("kalidrome"))) &&
        WriteMetainfo(argv[1], folder / "metainfo" / (std::string(desktop::kApplicationId) + ".metainfo.xml")) &&
        WriteIcons(folder / "icons" / "hicolor");
    return written ? 0 : 1;
}
