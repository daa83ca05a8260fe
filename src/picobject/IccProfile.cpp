#include "picobject/IccProfile.h"

#include <cstring>

namespace picobject {

IccSpace ProfileSpace(const std::vector<std::uint8_t>& profile) {
    // The header is 128 bytes; the data colour space is its signature at bytes 16..19.
    if (profile.size() < 128) return IccSpace::None;
    const char* space = reinterpret_cast<const char*>(profile.data() + 16);
    if (std::memcmp(space, "RGB ", 4) == 0) return IccSpace::Rgb;
    if (std::memcmp(space, "GRAY", 4) == 0) return IccSpace::Grey;
    return IccSpace::Other;
}

bool ProfileFits(const std::vector<std::uint8_t>& profile, bool greyPixels) {
    return ProfileSpace(profile) == (greyPixels ? IccSpace::Grey : IccSpace::Rgb);
}

}  // namespace picobject
