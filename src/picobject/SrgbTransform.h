#pragma once
// Colour from a picture's embedded ICC profile to sRGB, for the screen (lcms2). Building a
// transform is costly: each is made once per profile and pixel layout, kept, and shared between
// threads. A profile lcms cannot use is ignored: the pixels are shown as they are.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace picobject {

// How the converted pixels lie: R, G, B bytes, or B, G, R, A (the alpha left as it is). Pixels
// of a grey profile are grey in both: the first colour byte of each is read.
enum class PixelLayout { Rgb, Bgra };

class SrgbTransform {
public:
    // The transform of that profile for that layout; null when the profile is empty, broken, of
    // another colour space than RGB or grey, or one that leaves sRGB values as they are.
    static std::shared_ptr<const SrgbTransform> For(const std::vector<std::uint8_t>& profile, PixelLayout layout);

    // Converts `count` pixels in place.
    void Apply(std::uint8_t* pixels, std::size_t count) const;

    // Takes a cmsHTRANSFORM of pixels that many bytes long.
    SrgbTransform(void* transform, std::size_t pixelBytes) : m_transform(transform), m_pixelBytes(pixelBytes) {}
    ~SrgbTransform();
    SrgbTransform(const SrgbTransform&) = delete;
    SrgbTransform& operator=(const SrgbTransform&) = delete;

private:
    void* m_transform;
    std::size_t m_pixelBytes;
};

// The profile's description as it names itself ("Adobe RGB (1998)"); empty when it has none or
// cannot be read.
std::string ProfileDescription(const std::vector<std::uint8_t>& profile);

}  // namespace picobject
