/*
 * Finds the Orientation tag in a JPEG or TIFF and turns a decoded picture by it.
 * FindJpegOrientation walks the header segments to the Exif one and passes the TIFF structure
 * inside to FindTiffOrientation, which reads the first directory in the byte order the structure
 * declares. Damage or a missing tag ends in a default OrientationTag, value 1 without an offset.
 */
#include "picobject/ExifOrientation.h"

#include <cstring>

#include "picobject/Transform.h"

namespace picobject {

using platform::ByteReader;

namespace {

constexpr std::uint16_t kOrientationTag = 0x0112;
constexpr std::uint16_t kShortType = 3;

}  // namespace

namespace {

// The Orientation of the TIFF structure's first directory, and where its value sits in it.
OrientationTag FindTiffOrientation(ByteReader tiff) {
    if (!tiff.Seek(0)) return {};
    const std::uint8_t order0 = tiff.u8(), order1 = tiff.u8();
    const bool little = order0 == 'I' && order1 == 'I';
    if (!little && !(order0 == 'M' && order1 == 'M')) return {};
    const auto u16 = [&] { return little ? tiff.u16le() : tiff.u16be(); };
    const auto u32 = [&] { return little ? tiff.u32le() : tiff.u32be(); };
    // The directory's offset counts from the start of the TIFF structure, which is why the reader
    // passed in must begin there.
    if (u16() != 42 || !tiff.Seek(u32())) return {};
    const unsigned count = u16();
    // A directory of 12-byte entries that does not fit in the block is damaged as a whole.
    if (!tiff.ok() || tiff.remaining() < count * 12ull) return {};
    for (unsigned i = 0; i < count; ++i) {
        const std::uint16_t tag = u16(), type = u16();
        const std::uint32_t values = u32();
        const std::uint64_t at = tiff.tell();
        // The value field has four bytes and a short fills the first two in either byte order.
        // Reading two and skipping two completes the 12 bytes of an entry, keeping the loop in
        // step.
        const std::uint16_t value = u16();
        tiff.Skip(2);
        if (tag != kOrientationTag) continue;
        if (type != kShortType || values < 1) return {};
        // A value out of range, such as 0 or 9, reads as 1 but keeps its offset, unlike a damaged
        // tag.
        return {value >= 1 && value <= 8 ? value : 1, at, little};
    }
    return {};
}

}  // namespace

int ReadTiffOrientation(ByteReader tiff) { return FindTiffOrientation(tiff).value; }

int ReadJpegOrientation(ByteReader in) { return FindJpegOrientation(in).value; }

OrientationTag FindJpegOrientation(ByteReader in) {
    if (!in.Seek(0) || in.u8() != 0xFF || in.u8() != 0xD8) return {};
    while (in.ok()) {
        if (in.u8() != 0xFF) return {};
        std::uint8_t marker = in.u8();
        while (marker == 0xFF && in.ok()) marker = in.u8();  // fill bytes
        // These markers stand alone; reading a length after them would swallow the next marker.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) continue;
        if (marker == 0xDA || marker == 0xD9) return {};  // the scan: no more header segments
        const std::uint16_t length = in.u16be();
        // The length includes its own two bytes, so less than 2 is damage and would wrap in the
        // subtraction below.
        if (!in.ok() || length < 2) return {};
        const std::uint64_t start = in.tell();
        ByteReader segment = in.Take(length - 2u);
        if (!segment.ok()) return {};
        if (marker != 0xE1 || segment.size() < 6) continue;
        char id[6];
        segment.Read(id, sizeof id);
        if (std::memcmp(id, "Exif\0\0", sizeof id) != 0) continue;
        OrientationTag tag = FindTiffOrientation(segment.From(6));
        // From a place in the TIFF structure to one in the file: with the segment's data at 6, a
        // value at 18 in the structure sits at 18 + 6 + 6 = 30.
        if (tag.offset) *tag.offset += start + 6;
        return tag;
    }
    return {};
}

// In the mirrored cases the rotation comes first. With the steps swapped, 5 would come out as 7
// and 7 as 5; at 180 degrees the order makes no difference.
void ApplyOrientation(Image& image, int orientation) {
    switch (orientation) {
        case 2: Reverse(image); break;
        case 3: Rotate(image, 180); break;
        case 4: Rotate(image, 180); Reverse(image); break;
        case 5: Rotate(image, 90); Reverse(image); break;
        case 6: Rotate(image, 90); break;
        case 7: Rotate(image, 270); Reverse(image); break;
        case 8: Rotate(image, 270); break;
        default: break;
    }
}

}  // namespace picobject
