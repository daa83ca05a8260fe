#pragma once
// A picture file made small: decoded at the least cost that still gives the size (a JPEG at
// libjpeg's reduced scales), turned by its EXIF orientation, resampled to fit.
#include <string>

#include "picobject/ImageError.h"

namespace thumbnails {

struct MadeThumbnail {
    picobject::Image image;  // 32 bits, its longest side at most the size asked for
    int pictureWidth = 0;    // the picture's own size, the right way up
    int pictureHeight = 0;
};

// Never larger than the picture itself. The reason when the file cannot be read.
picobject::Result<MadeThumbnail> MakeThumbnail(const std::string& path, int pixels);

}  // namespace thumbnails
