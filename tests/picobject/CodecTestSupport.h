#pragma once
// What the codec tests share: the fixture folder, a scratch folder, file bytes, 8-bit colours.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "TestPictures.h"
#include "picobject/Image.h"

namespace picobject::test {

inline std::string FixturePath(const std::string& name) { return std::string(KALIDROME_FIXTURES) + "/" + name; }

// A fresh folder of this test run (tests/isolated gives every test its own).
inline std::filesystem::path Scratch() {
    const char* root = std::getenv("KALIDROME_TEST_SCRATCH");
    std::filesystem::path dir = std::filesystem::path(root ? root : std::filesystem::temp_directory_path().string()) /
                                "picobject";
    std::filesystem::create_directories(dir);
    return dir;
}

inline std::vector<std::uint8_t> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// R, G, B, A of a pixel at 8 bits per channel whatever the depth.
inline std::array<int, 4> Rgba8(const Image& image, int x, int y) {
    Rgb c = ColourAt(image, x, y);
    if (image.bits == 16) {
        auto eight = [](int v) { return (v << 3) | (v >> 2); };
        return {eight(c.r), eight(c.g), eight(c.b), 255};
    }
    int alpha = image.bits == 32 ? image.row(y)[4 * x + 3] : 255;
    if (image.bits <= 8 && image.transparentIndex >= 0 &&
        static_cast<int>(ValueAt(image, x, y)) == image.transparentIndex)
        alpha = 0;
    return {c.r, c.g, c.b, alpha};
}

}  // namespace picobject::test
