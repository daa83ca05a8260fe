#include "thumbnails/MakeThumbnail.h"

#include <algorithm>

#include "picobject/Depth.h"
#include "picobject/ImageFile.h"
#include "picobject/Resample.h"
#include "picobject/SrgbTransform.h"

namespace thumbnails {

using picobject::Image;
using picobject::ImageErrc;

picobject::Result<MadeThumbnail> MakeThumbnail(const std::string& path, int pixels) {
    // A JPEG reduced by libjpeg is 1/2, 1/4 or 1/8 of its size, rounded up: the picture's own
    // size is known to that precision, which the tags need no better than.
    auto decoded = picobject::LoadPreviewFile(path, {pixels, pixels, false});
    if (!decoded && decoded.error.code == ImageErrc::NoQuickLook) decoded = picobject::LoadImageFile(path);
    if (!decoded) return decoded.error;
    Image& picture = *decoded;
    MadeThumbnail made;
    made.pictureWidth = picture.width * picture.reduction;
    made.pictureHeight = picture.height * picture.reduction;
    const double scale = std::min(1.0, static_cast<double>(pixels) / std::max(picture.width, picture.height));
    const int width = std::max(1, static_cast<int>(picture.width * scale + 0.5));
    const int height = std::max(1, static_cast<int>(picture.height * scale + 0.5));
    // The workers run one file each on every core: one thread per resample.
    if ((width != picture.width || height != picture.height) && !picobject::Stretch(picture, width, height, 1))
        return picobject::ImageError{ImageErrc::TooLarge, picture.source, "cannot be made small"};
    if (!picobject::ChangeDepth(picture, 32, picobject::PaletteMethod::MedianCut))
        return picobject::ImageError{ImageErrc::Unsupported, picture.source, "cannot be made small"};
    // Thumbnails are sRGB, as the desktop's cache holds them: the file's own profile is applied.
    if (const auto toSrgb = picobject::SrgbTransform::For(picture.iccProfile, picobject::PixelLayout::Bgra))
        for (int y = 0; y < picture.height; ++y) toSrgb->Apply(picture.row(y), static_cast<std::size_t>(picture.width));
    picture.iccProfile.clear();
    made.image = std::move(picture);
    return made;
}

}  // namespace thumbnails
