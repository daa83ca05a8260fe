#pragma once
// What Properties (Alt+Return) lists about the shown file: the file itself (name, folder, size,
// modified), the picture (format, size, depth, an animation's frames, colour profile) and, from its
// EXIF, the camera, the exposure, the date taken and the GPS position. Rows without a value are left out.
#include <string>
#include <utility>
#include <vector>

#include "picobject/Image.h"

namespace frame {

struct PictureFacts {
    std::string format;  // "JPEG"
    int width = 0, height = 0, bits = 0;
    int frames = 1;  // an animation's frames
};

// A decoded picture's facts, at the file's own size when the decoder shrank it.
PictureFacts FactsOf(const picobject::Image& picture);

// (label, value) rows, in the order shown.
std::vector<std::pair<std::string, std::string>> PropertyRows(const std::string& path, const PictureFacts& picture);

}  // namespace frame
