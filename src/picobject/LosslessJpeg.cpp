/*
 * Turns JPEGs through TurboJPEG's transform and does the arithmetic for combining turns. Both
 * calls that take JPEG bytes make their own transform handle, then read the header for the size
 * and chroma subsampling, which decide whether the edges that move are whole blocks. TurnJpeg goes
 * on to run the transform and rewrites the orientation tag in the result. Failures come back as an
 * empty result with the reason in error.
 */
#include "picobject/LosslessJpeg.h"

#include <turbojpeg.h>

#include <memory>

#include "picobject/ExifOrientation.h"
#include "platform/ByteReader.h"

namespace picobject {
namespace {

struct HandleCloser {
    void operator()(void* handle) const { tjDestroy(handle); }
};
using Handle = std::unique_ptr<void, HandleCloser>;

// For {1, true} this picks the transverse: mirroring and then turning clockwise sends (x, y) to
// (-y, -x). The & 3 keeps the index inside the four entries.
int Operation(Turn turn) {
    static constexpr int kPlain[] = {TJXOP_NONE, TJXOP_ROT90, TJXOP_ROT180, TJXOP_ROT270};
    // A mirror, then the turn: the mirror itself, the anti-diagonal, upside down, the diagonal.
    static constexpr int kMirrored[] = {TJXOP_HFLIP, TJXOP_TRANSVERSE, TJXOP_VFLIP, TJXOP_TRANSPOSE};
    return (turn.mirrored ? kMirrored : kPlain)[turn.quarters & 3];
}

struct Header {
    int width = 0, height = 0, subsampling = 0;
};

std::optional<Header> ReadHeader(tjhandle handle, std::span<const std::uint8_t> jpeg, std::string& error) {
    Header header;
    int colorspace = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), static_cast<unsigned long>(jpeg.size()), &header.width,
                            &header.height, &header.subsampling, &colorspace) != 0) {
        error = tjGetErrorStr2(handle);
        return std::nullopt;
    }
    return header;
}

// A partial block can only sit at the right or bottom edge, so an operation that moves that edge
// to the left or top needs it whole. With blocks 16 pixels wide, a width of 100 leaves 4 over: the
// left-right mirror is not perfect, while the upside-down flip looks only at the height.
bool Perfect(const Header& header, Turn turn) {
    const bool wholeWidth = header.width % tjMCUWidth[header.subsampling] == 0;
    const bool wholeHeight = header.height % tjMCUHeight[header.subsampling] == 0;
    switch (Operation(turn)) {
        case TJXOP_HFLIP: return wholeWidth;
        case TJXOP_VFLIP: return wholeHeight;
        case TJXOP_ROT90: return wholeHeight;
        case TJXOP_ROT270: return wholeWidth;
        case TJXOP_ROT180:
        case TJXOP_TRANSVERSE: return wholeWidth && wholeHeight;
        default: return true;  // none, or the diagonal: the top left corner stays
    }
}

// The coefficients carry the turn now: the tag must not turn the picture again.
void ResetOrientation(std::vector<std::uint8_t>& jpeg) {
    const OrientationTag tag = FindJpegOrientation(platform::ByteReader(std::span<const std::uint8_t>(jpeg)));
    if (!tag.offset || *tag.offset + 2 > jpeg.size()) return;
    // Orientation 1 as a 16-bit value in the tag's own byte order: 01 00 little-endian, 00 01
    // big-endian.
    jpeg[*tag.offset] = tag.littleEndian ? 1 : 0;
    jpeg[*tag.offset + 1] = tag.littleEndian ? 0 : 1;
}

}  // namespace

Turn Then(Turn first, Turn second) {
    // A mirror after a turn is the mirror before the turn the other way.
    const int quarters = second.mirrored ? -first.quarters : first.quarters;
    // A quarter turn followed by a mirror gives -1 + 0, which % leaves negative and the + 4 brings
    // to 3: {3, true}, the same as orientation 5.
    return {((quarters + second.quarters) % 4 + 4) % 4, first.mirrored != second.mirrored};
}

Turn TurnForOrientation(int orientation) {
    switch (orientation) {
        case 2: return {0, true};
        case 3: return {2, false};
        case 4: return {2, true};
        case 5: return {3, true};
        case 6: return {1, false};
        case 7: return {1, true};
        case 8: return {3, false};
        default: return kNoTurn;
    }
}

std::optional<bool> TurnIsPerfect(std::span<const std::uint8_t> jpeg, Turn turn, std::string& error) {
    const Handle handle(tjInitTransform());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return std::nullopt;
    }
    const std::optional<Header> header = ReadHeader(handle.get(), jpeg, error);
    if (!header) return std::nullopt;
    return Perfect(*header, turn);
}

std::vector<std::uint8_t> TurnJpeg(std::span<const std::uint8_t> jpeg, Turn turn, bool trim, std::string& error) {
    const Handle handle(tjInitTransform());
    if (!handle) {
        error = tjGetErrorStr2(nullptr);
        return {};
    }
    const std::optional<Header> header = ReadHeader(handle.get(), jpeg, error);
    if (!header) return {};
    if (!trim && !Perfect(*header, turn)) {
        error = "the picture's edge is not a whole number of blocks";
        return {};
    }
    tjtransform transform{};
    transform.op = Operation(turn);
    transform.options = trim ? TJXOPT_TRIM : TJXOPT_PERFECT;
    // Left null so that the library allocates the buffer, which is why both paths below hand it to
    // tjFree.
    unsigned char* out = nullptr;
    unsigned long outSize = 0;
    if (tjTransform(handle.get(), jpeg.data(), static_cast<unsigned long>(jpeg.size()), 1, &out, &outSize, &transform,
                    0) != 0) {
        error = tjGetErrorStr2(handle.get());
        tjFree(out);
        return {};
    }
    std::vector<std::uint8_t> turned(out, out + outSize);
    tjFree(out);
    ResetOrientation(turned);
    return turned;
}

}  // namespace picobject
