#pragma once
// The Orientation tag of a JPEG's EXIF block or of a TIFF file, and turning a decoded picture the
// right way up by it. Our own short walk over the JPEG's segments and one TIFF directory through
// the bounded reader:
// libexif would parse every tag of the block and keep a second copy of the file's bytes for a
// single number.
#include <cstdint>
#include <optional>

#include "picobject/Image.h"
#include "platform/ByteReader.h"

namespace picobject {

// The Orientation (1..8) of IFD0 in the first "Exif" APP1 segment before the scan data; 1 when
// there is none, or when anything on the way is damaged or out of range. Reads only the
// segments up to that one.
int ReadJpegOrientation(platform::ByteReader in);

// The tag's value (1 as above), and where its two bytes sit in the file with their byte order; no
// place when the JPEG has no readable tag.
struct OrientationTag {
    int value = 1;
    std::optional<std::uint64_t> offset;
    bool littleEndian = false;
};
OrientationTag FindJpegOrientation(platform::ByteReader in);

// The Orientation of a TIFF structure's first directory (the EXIF block of a JPEG is one, and so
// is a TIFF file, whose first directory is the picture decoded); 1 as above.
int ReadTiffOrientation(platform::ByteReader in);

// Rotates and mirrors a picture stored with `orientation` into the picture as it is meant to be
// seen (5..8 swap width and height). 1 and values out of range leave it as it is.
void ApplyOrientation(Image& image, int orientation);

}  // namespace picobject
