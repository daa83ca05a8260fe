// Draws the link banner's strip (bitmap 160): 32 frames of 64 x 32 pixels stacked vertically in
// one 64 x 1024 picture of 256 colours. A kaleidoscope disc turns and its colours flow over a
// night-blue ground with drifting streaks; frame 31 closes the loop onto frame 0, so the 31
// frames played run seamlessly.
//
//   kalidrome-banner SOURCE.cpp [PICTURE.bmp]
// writes the strip as an 8-bit BMP file embedded in a C++ source (and, if asked, as a file), and
// beside it in the source the same strip drawn at twice the size for screens of scale 2.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <numbers>
#include <vector>

#include "picobject/ImageFile.h"

namespace {

constexpr int kFrameWidth = 64;
constexpr int kFrameHeight = 32;
constexpr int kFrames = 32;
constexpr int kLoop = 31;        // frames played before the picture repeats
constexpr int kHues = 192;       // palette 0..191: a colour wheel; 192..255: the ground
constexpr int kGround = 256 - kHues;

picobject::Rgb Hue(double h) {  // h in [0, 1): a bright, saturated colour of the wheel
    const auto channel = [h](double offset) {
        const double v = 0.5 + 0.5 * std::cos(2 * std::numbers::pi * (h - offset));
        return static_cast<std::uint8_t>(std::lround(40 + 215 * v));
    };
    return {channel(0.0), channel(1.0 / 3), channel(2.0 / 3)};
}

std::vector<picobject::Rgb> Palette() {
    std::vector<picobject::Rgb> palette;
    for (int i = 0; i < kHues; ++i) palette.push_back(Hue(static_cast<double>(i) / kHues));
    for (int i = 0; i < kGround; ++i) {
        const double v = static_cast<double>(i) / (kGround - 1);
        palette.push_back({static_cast<std::uint8_t>(8 + 40 * v), static_cast<std::uint8_t>(12 + 60 * v),
                           static_cast<std::uint8_t>(40 + 120 * v)});
    }
    return palette;
}

// (x, y) in the pixels of the strip's own size; finer for the strip drawn larger.
std::uint8_t PixelIndex(int frame, double x, double y) {
    const double t = static_cast<double>(frame % kLoop) / kLoop;  // 0..1 over one loop
    const double dx = x - (kFrameWidth - 1) / 2.0, dy = y - (kFrameHeight - 1) / 2.0;
    const double r = std::hypot(dx, dy);
    if (r > 15.5) {
        // Streaks drift to the right and fade towards the edges.
        double phase = std::fmod(x - y + 2 * frame, kLoop);
        if (phase < 0) phase += kLoop;
        const double glow = std::max(0.0, 1.0 - std::abs(phase - kLoop / 2.0) / 6.0) * (1.0 - r / 40.0);
        return static_cast<std::uint8_t>(kHues + std::clamp(static_cast<int>(glow * (kGround - 1)), 0, kGround - 1));
    }
    // Six mirrored wedges turning by one wedge per loop.
    const double wedge = std::numbers::pi / 3;
    double angle = std::atan2(dy, dx) + t * wedge;
    angle = std::fmod(angle, wedge);
    if (angle < 0) angle += wedge;
    if (angle > wedge / 2) angle = wedge - angle;
    const double hue = angle / (wedge / 2) * 0.35 + r / 15.5 * 0.4 + t;
    return static_cast<std::uint8_t>(static_cast<int>(std::floor(hue * kHues)) % kHues);
}

// The strip at `times` its size: each pixel sampled at its centre.
picobject::Image Strip(int times) {
    picobject::Image image;
    const int width = kFrameWidth * times, height = kFrameHeight * times;
    image.Allocate(width, height * kFrames, 8);
    image.palette = Palette();
    const auto at = [times](int v) { return (v + 0.5) / times - 0.5; };
    for (int frame = 0; frame < kFrames; ++frame)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) image.row(frame * height + y)[x] = PixelIndex(frame, at(x), at(y));
    return image;
}

void WriteArray(std::ostream& out, const char* name, const std::vector<std::uint8_t>& bytes) {
    out << "const unsigned char " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) out << (i % 24 ? "" : "\n    ") << static_cast<int>(bytes[i]) << ',';
    out << "\n};\nconst std::size_t " << name << "Size = sizeof " << name << ";\n\n";
}

bool WriteSource(const std::string& path, const std::vector<std::uint8_t>& bytes, const std::vector<std::uint8_t>& doubled) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "// Made by tools/kalidrome-banner: the link banner's strip, 8-bit BMP files.\n"
           "#include \"resources/BannerStrip.h\"\n\nnamespace res {\n\n";
    WriteArray(out, "kBannerStripBmp", bytes);
    WriteArray(out, "kBannerStrip2xBmp", doubled);
    out << "}  // namespace res\n";
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::cerr << "usage: kalidrome-banner SOURCE.cpp [PICTURE.bmp]\n";
        return 2;
    }
    std::vector<std::uint8_t> bytes, doubled;
    if (!picobject::EncodeImage(Strip(1), picobject::Format::Bmp, {}, bytes) ||
        !picobject::EncodeImage(Strip(2), picobject::Format::Bmp, {}, doubled)) {
        std::cerr << "kalidrome-banner: the strip could not be encoded\n";
        return 1;
    }
    if (!WriteSource(argv[1], bytes, doubled)) {
        std::cerr << "kalidrome-banner: cannot write " << argv[1] << '\n';
        return 1;
    }
    if (argc == 3) {
        std::ofstream picture(argv[2], std::ios::binary | std::ios::trunc);
        if (!picture.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size())).flush()) {
            std::cerr << "kalidrome-banner: cannot write " << argv[2] << '\n';
            return 1;
        }
    }
    return 0;
}
