/*
 * Gathers what exiv2 can tell about a picture file: whether it has an ICC profile and what that is
 * called, camera and exposure fields as printed text, and the GPS position. ReadExifMetadata opens
 * the file and hands its EXIF data to two helpers, which answer a missing key with an empty
 * string, so one absent tag leaves the other fields intact. An Exiv2::Error on the way discards
 * the partly filled result and gives a default one instead.
 */
#include "picobject/Metadata.h"

#include <exiv2/exiv2.hpp>

#include <cstdint>
#include <cstdio>
#include <vector>

#include "picobject/SrgbTransform.h"

namespace picobject {
namespace {

// The first of the keys the file has, as exiv2 prints it for people.
std::string Printed(const Exiv2::ExifData& exif, std::initializer_list<const char*> keys) {
    for (const char* key : keys) {
        const auto found = exif.findKey(Exiv2::ExifKey(key));
        // A key present without a value counts as missing, so the next one in the list gets its
        // turn.
        if (found != exif.end() && found->count() > 0) return found->print(&exif);
    }
    return {};
}

// Degrees, minutes and seconds as decimal degrees with their hemisphere; empty when incomplete.
std::string Coordinate(const Exiv2::ExifData& exif, const char* key, const char* refKey) {
    const auto value = exif.findKey(Exiv2::ExifKey(key));
    const auto ref = exif.findKey(Exiv2::ExifKey(refKey));
    if (value == exif.end() || value->count() != 3 || ref == exif.end()) return {};
    // In doubles from the rationals themselves: a float would lose the sixth decimal.
    const auto part = [&](long i) {
        const Exiv2::Rational r = value->toRational(i);
        // A zero denominator makes that part 0 instead of dividing by zero; the other two parts
        // still count.
        return r.second ? static_cast<double>(r.first) / r.second : 0.0;
    };
    // 48/1, 51/1 and 2964/100 give 48 + 0.85 + 0.008233, printed as 48.858233 with the first
    // letter of the reference.
    const double degrees = part(0) + part(1) / 60 + part(2) / 3600;
    char text[64];
    std::snprintf(text, sizeof text, "%.6f\u00b0 %s", degrees, ref->toString().substr(0, 1).c_str());
    return text;
}

}  // namespace

PictureMetadata ReadExifMetadata(const std::string& path) {
    PictureMetadata metadata;
    try {
        Exiv2::Image::AutoPtr image = Exiv2::ImageFactory::open(path);
        if (!image.get()) return metadata;
        image->readMetadata();
        metadata.colourProfile = image->iccProfileDefined();
        // Without profile bytes to copy, colourProfile can be true while the name stays unset.
        if (const Exiv2::DataBuf* icc = image->iccProfile(); metadata.colourProfile && icc && icc->pData_)
            metadata.colourProfileName =
                ProfileDescription(std::vector<std::uint8_t>(icc->pData_, icc->pData_ + icc->size_));
        const Exiv2::ExifData& exif = image->exifData();
        metadata.make = Printed(exif, {"Exif.Image.Make"});
        metadata.model = Printed(exif, {"Exif.Image.Model"});
        metadata.lens = Printed(exif, {"Exif.Photo.LensModel"});
        metadata.exposureTime = Printed(exif, {"Exif.Photo.ExposureTime"});
        metadata.fNumber = Printed(exif, {"Exif.Photo.FNumber"});
        metadata.iso = Printed(exif, {"Exif.Photo.ISOSpeedRatings"});
        metadata.focalLength = Printed(exif, {"Exif.Photo.FocalLength"});
        metadata.dateTaken = Printed(exif, {"Exif.Photo.DateTimeOriginal", "Exif.Image.DateTime"});
        const std::string latitude = Coordinate(exif, "Exif.GPSInfo.GPSLatitude", "Exif.GPSInfo.GPSLatitudeRef");
        const std::string longitude = Coordinate(exif, "Exif.GPSInfo.GPSLongitude", "Exif.GPSInfo.GPSLongitudeRef");
        // Half a position is of no use: a latitude without its longitude is dropped.
        if (!latitude.empty() && !longitude.empty()) metadata.gpsPosition = latitude + ", " + longitude;
    } catch (const Exiv2::Error&) {
        // A file exiv2 cannot read has nothing to tell beyond its pixels.
        return {};
    }
    return metadata;
}

}  // namespace picobject
