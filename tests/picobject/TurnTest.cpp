// The eight turns of a picture: each EXIF orientation's turn stands the picture up as the
// decoder's own ApplyOrientation does, and composing turns is doing them one after the other.
#include <gtest/gtest.h>

#include "picobject/ExifOrientation.h"
#include "picobject/LosslessJpeg.h"
#include "picobject/Transform.h"

namespace {

using picobject::Image;
using picobject::Turn;

// 3 x 2 pixels, each its own value: any turn or mirror tells.
Image Sample() {
    Image image;
    EXPECT_TRUE(image.Allocate(3, 2, 24));
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 3; ++c) image.row(y)[3 * x + c] = static_cast<std::uint8_t>(10 * y + x);
    return image;
}

Image Turned(Image image, Turn turn) {
    if (turn.mirrored) picobject::Reverse(image);
    if (turn.quarters) EXPECT_TRUE(picobject::Rotate(image, 90 * turn.quarters));
    return image;
}

bool SamePixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return false;
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < 3 * a.width; ++x)
            if (a.row(y)[x] != b.row(y)[x]) return false;
    return true;
}

TEST(Turn, EachOrientationStandsThePictureUpAsTheDecoderDoes) {
    for (int orientation = 1; orientation <= 8; ++orientation) {
        Image upright = Sample();
        picobject::ApplyOrientation(upright, orientation);
        EXPECT_TRUE(SamePixels(Turned(Sample(), picobject::TurnForOrientation(orientation)), upright)) << orientation;
    }
}

TEST(Turn, ThenIsOneTurnAfterTheOther) {
    for (int q1 = 0; q1 < 4; ++q1)
        for (int m1 = 0; m1 < 2; ++m1)
            for (int q2 = 0; q2 < 4; ++q2)
                for (int m2 = 0; m2 < 2; ++m2) {
                    const Turn first{q1, m1 != 0}, second{q2, m2 != 0};
                    EXPECT_TRUE(SamePixels(Turned(Turned(Sample(), first), second),
                                           Turned(Sample(), picobject::Then(first, second))))
                        << q1 << m1 << q2 << m2;
                }
}

}  // namespace
