#include "frame/PictureProperties.h"

#include <sys/stat.h>

#include <ctime>
#include <filesystem>

#include "picobject/ImageFile.h"
#include "picobject/Metadata.h"

namespace frame {
namespace {

// "1,234,567 bytes"
std::string ByteCount(unsigned long long bytes) {
    std::string digits = std::to_string(bytes);
    for (int at = static_cast<int>(digits.size()) - 3; at > 0; at -= 3)
        digits.insert(static_cast<std::size_t>(at), ",");
    return digits + (bytes == 1 ? " byte" : " bytes");
}

std::string LocalTime(std::time_t when) {
    std::tm local{};
    char text[32];
    return localtime_r(&when, &local) && std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local) ? text : "";
}

}  // namespace

PictureFacts FactsOf(const picobject::Image& picture) {
    return PictureFacts{picobject::FormatName(picture.source), picture.width * picture.reduction,
                        picture.height * picture.reduction, picture.bits, picture.frameCount};
}

std::vector<std::pair<std::string, std::string>> PropertyRows(const std::string& path, const PictureFacts& picture) {
    const std::filesystem::path file(path);
    std::vector<std::pair<std::string, std::string>> rows;
    const auto add = [&rows](const char* label, std::string value) {
        if (!value.empty()) rows.emplace_back(label, std::move(value));
    };
    add("Name", file.filename().string());
    add("Folder", file.parent_path().string());
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        add("File size", ByteCount(static_cast<unsigned long long>(st.st_size)));
        add("Modified", LocalTime(st.st_mtime));
    }
    add("Format", picture.format);
    if (picture.width > 0)
        add("Picture size", std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels");
    if (picture.bits > 0) add("Colour depth", std::to_string(picture.bits) + " bits per pixel");
    if (picture.frames > 1) add("Animation", std::to_string(picture.frames) + " frames");
    const picobject::PictureMetadata metadata = picobject::ReadMetadata(path);
    add("Colour profile", !metadata.colourProfile              ? "none"
                          : metadata.colourProfileName.empty() ? "embedded"
                                                               : metadata.colourProfileName);
    add("Camera maker", metadata.make);
    add("Camera model", metadata.model);
    add("Lens", metadata.lens);
    add("Exposure time", metadata.exposureTime);
    add("F-number", metadata.fNumber);
    add("ISO speed", metadata.iso);
    add("Focal length", metadata.focalLength);
    add("Date taken", metadata.dateTaken);
    add("GPS position", metadata.gpsPosition);
    return rows;
}

}  // namespace frame
