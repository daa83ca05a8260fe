#pragma once
// A plain 24-bit picture file for a test, in the format its name's extension says.
#include <stdexcept>
#include <string>

#include "picobject/Image.h"
#include "picobject/ImageFile.h"

namespace picobject::test {

inline std::string WritePicture(const std::string& path, int width, int height) {
    Image picture;
    if (!picture.Allocate(width, height, 24) || !SaveImageFile(path, picture, {}))
        throw std::runtime_error("cannot write " + path);
    return path;
}

}  // namespace picobject::test
