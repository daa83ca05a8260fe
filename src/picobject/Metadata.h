#pragma once
// What a picture file says about itself beyond its pixels: the camera's EXIF fields and whether
// a colour profile is embedded, read with exiv2 (JPEG, TIFF and the other formats it knows).
#include <string>

namespace picobject {

struct PictureMetadata {
    bool colourProfile = false;  // an ICC profile is embedded
    std::string colourProfileName;  // as the profile describes itself; empty when it does not
    // The EXIF fields as a desktop shows them ("1/200 s", "F2.8", "4.2 mm"); empty when absent.
    std::string make, model, lens;
    std::string exposureTime, fNumber, iso, focalLength;
    std::string dateTaken;
    std::string gpsPosition;  // "48.858370° N, 2.294481° E"
};

// Empty fields for a file that has none of them or that exiv2 cannot read, and when the extra
// codecs (ExtraCodecs.h), which read them, cannot be loaded.
PictureMetadata ReadMetadata(const std::string& path);
// The reading itself, one of the extra codecs.
PictureMetadata ReadExifMetadata(const std::string& path);

}  // namespace picobject
