#pragma once
// Fixtures made while the tests run by each format's own encoder, from one source picture, and
// compared with that format's own decoder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "CodecTestSupport.h"
#include "picobject/Image.h"

namespace picobject::test {

inline constexpr int kMadeWidth = 37, kMadeHeight = 23;

// R, G, B, A rows: colours that differ in every channel, a transparent diagonal, opaque left
// columns and partial alpha on the right.
inline std::vector<std::uint8_t> MadePixels() {
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < kMadeHeight; ++y)
        for (int x = 0; x < kMadeWidth; ++x) {
            const int alpha = (x + y) % 7 == 0 ? 0 : x < 20 ? 255 : (x * 11 + y * 5) % 256;
            for (const int v : {x * 7 % 256, y * 11 % 256, x * y % 256, alpha}) rgba.push_back(static_cast<std::uint8_t>(v));
        }
    return rgba;
}

// Runs a command of the reference tools, their chatter thrown away; true when it succeeded.
inline bool Shell(const std::string& command) { return std::system((command + " 2>/dev/null").c_str()) == 0; }

// The source as raw R, G, B, A in dir ("source.rgba"), its path.
inline std::string WriteMadeSource(const std::filesystem::path& dir) {
    const std::string source = (dir / "source.rgba").string();
    WriteBytes(source, MadePixels());
    return source;
}

// ImageMagick's reading of the raw source: "-size WxH -depth 8 rgba:PATH".
inline std::string MadeSourceInput(const std::string& source) {
    return "-size " + std::to_string(kMadeWidth) + "x" + std::to_string(kMadeHeight) + " -depth 8 rgba:" + source;
}

// The source as PNG in dir, as each format's encoder reads it: made.png with its alpha and
// opaque.png without; false when ImageMagick failed.
inline bool WriteMadePngs(const std::filesystem::path& dir) {
    const std::string made = WriteMadeSource(dir);
    return Shell("convert " + MadeSourceInput(made) + " " + (dir / "made.png").string()) &&
           Shell("convert " + MadeSourceInput(made) + " -alpha off " + (dir / "opaque.png").string());
}

// How many pixels differ from the reference's R, G, B, A rows: alpha exactly, colour by more than
// `tolerance` where alpha is not 0 (a clear pixel's colour is not defined). The first few fail
// with both values.
inline int CountDifferences(const Image& image, const std::vector<std::uint8_t>& theirs, int tolerance) {
    int wrong = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const auto ours = Rgba8(image, x, y);
            const std::uint8_t* ref = &theirs[(static_cast<std::size_t>(y) * image.width + x) * 4];
            bool same = ours[3] == ref[3];
            for (int c = 0; c < 3 && same && ref[3] != 0; ++c) same = std::abs(ours[c] - ref[c]) <= tolerance;
            if (!same && wrong++ < 3)
                ADD_FAILURE() << "at " << x << "," << y << ": ours " << ours[0] << " " << ours[1] << " " << ours[2]
                              << " " << ours[3] << ", theirs " << int{ref[0]} << " " << int{ref[1]} << " "
                              << int{ref[2]} << " " << int{ref[3]};
        }
    return wrong;
}

// Past the last pixel of every row every bit is clear, that of a packed last byte too.
inline void ExpectCleanPadding(const Image& image) {
    const std::size_t usedBits = static_cast<std::size_t>(image.width) * image.bits;
    const std::size_t used = (usedBits + 7) / 8;
    const auto spare = static_cast<std::uint8_t>(0xFF >> (usedBits % 8 ? usedBits % 8 : 8));
    for (int y = 0; y < image.height; ++y) {
        ASSERT_EQ(image.row(y)[used - 1] & spare, 0) << "bits after the last pixel of row " << y;
        for (std::size_t i = used; i < image.stride; ++i) ASSERT_EQ(image.row(y)[i], 0) << "padding of row " << y;
    }
}

}  // namespace picobject::test
