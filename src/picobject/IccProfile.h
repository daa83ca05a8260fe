#pragma once
// An embedded ICC colour profile as the codecs see it: only its header's colour space, enough to
// tell whether a file of grey or of colour pixels may carry it.
#include <cstdint>
#include <vector>

namespace picobject {

enum class IccSpace { None, Rgb, Grey, Other };

// None for an empty profile or one too short for its header.
IccSpace ProfileSpace(const std::vector<std::uint8_t>& profile);
// Whether a file whose pixels are grey (else colour) may carry the profile: an RGB profile is
// for colour (palette pictures included), a grey one for grey.
bool ProfileFits(const std::vector<std::uint8_t>& profile, bool greyPixels);

}  // namespace picobject
