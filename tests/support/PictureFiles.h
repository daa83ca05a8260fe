#pragma once
// Picture files for tests, in the format their name's extension says.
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

// An 8-bit picture of four colours in stripes, 30 x 20, as the GIF file at path; the picture too.
inline Image WriteStripedGif(const std::string& path) {
    Image picture;
    picture.Allocate(30, 20, 8);
    for (int i = 0; i < 4; ++i)
        picture.palette.push_back({static_cast<std::uint8_t>(60 * i), 10, static_cast<std::uint8_t>(250 - 60 * i)});
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 30; ++x) picture.row(y)[x] = static_cast<std::uint8_t>((x / 8 + y) % 4);
    picture.source = Format::Gif;
    if (!SaveImageFile(path, picture, {})) throw std::runtime_error("cannot write " + path);
    return picture;
}

}  // namespace picobject::test
